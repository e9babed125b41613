#include "app/Assets.h"

#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {
bool LooksLikeAssets(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p / "build.json", ec);
}
fs::path ProgramDir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::absolute(argv0, ec);
  return self.parent_path();
}
}  // namespace

std::optional<fs::path> FindAssets(const std::string& flag, const char* argv0, std::string& error) {
  if (!flag.empty()) {
    if (LooksLikeAssets(flag)) return fs::absolute(flag);
    error = "--assets " + flag + ": no build.json there (expected the game's assets folder)";
    return std::nullopt;
  }
  const fs::path dir = ProgramDir(argv0);
  for (const fs::path& candidate : {dir / "../share/scrap-rumble/assets", dir / "assets", fs::path(SR_SOURCE_ASSETS)}) {
    if (LooksLikeAssets(candidate)) return fs::weakly_canonical(candidate);
  }
  error = "cannot find the game's assets (looked beside the program and in " + std::string(SR_SOURCE_ASSETS) +
          "); pass --assets DIR";
  return std::nullopt;
}

}  // namespace app
