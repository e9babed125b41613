/*
 * Finds the game's data folder by testing candidates for a regular build.json and returning the
 * first that has one. A folder given by flag is the sole candidate, so a wrong one fails instead
 * of falling back. On failure the result is nullopt and error says where it looked.
 */
#include "app/Assets.h"

#include <system_error>
#include <vector>

namespace app {
namespace fs = std::filesystem;

namespace {
bool LooksLikeAssets(const fs::path& p) {
  // With an error_code, a missing or unreadable path counts as no match instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p / "build.json", ec);
}
fs::path ProgramDir(const char* argv0) {
  std::error_code ec;
  // The link names the running binary even when argv0 is a bare name found through PATH.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::absolute(argv0, ec);
  return self.parent_path();
}
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}
}  // namespace

std::optional<fs::path> FindAssets(const std::string& flag, const char* argv0, std::string& error) {
  if (!flag.empty()) {
    if (LooksLikeAssets(flag)) return fs::absolute(flag);
    error = "--assets " + flag + ": no build.json there (expected the game's assets folder)";
    return std::nullopt;
  }
  const fs::path dir = ProgramDir(argv0);
  std::vector<fs::path> candidates = {dir / SR_INSTALLED_ASSETS, dir / "assets"};
  if (SameFolder(dir, SR_PROGRAM_BUILD_DIR)) candidates.emplace_back(SR_SOURCE_ASSETS);
  std::string looked;
  for (const fs::path& candidate : candidates) {
    if (LooksLikeAssets(candidate)) return fs::weakly_canonical(candidate);
    looked += (looked.empty() ? "" : ", ") + fs::weakly_canonical(candidate).string();
  }
  error = "cannot find the game's assets (looked in " + looked + "); reinstall the game or pass --assets DIR";
  return std::nullopt;
}

}  // namespace app
