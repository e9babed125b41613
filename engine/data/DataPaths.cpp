/*
 * Chooses and creates the folder for written data, finds an engine's assets folder, and checks the
 * wording of asset paths. The path check looks at the text alone and never at the disk, so a path
 * that passes may still name no file.
 */
#include "engine/data/DataPaths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Engine.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

std::optional<fs::path> ResolveDataDir(std::string_view flag, std::string& error) {
  fs::path dir;
  if (!flag.empty()) {
    dir = fs::path(flag);
  } else if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    dir = fs::path(xdg) / "scrap-rumble";
  } else if (const char* home = NonEmptyEnv("HOME")) {
    dir = fs::path(home) / ".local" / "share" / "scrap-rumble";
  } else {
    error = "no data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // is_directory writes ec as well, so a failure to look at the folder gives its own reason in the
  // message below.
  if (ec || !fs::is_directory(dir, ec)) {
    error = "cannot use data directory " + dir.string() + ": " +
            (ec ? ec.message() : std::string("it exists but is not a directory"));
    return std::nullopt;
  }
  return dir;
}

fs::path AssetsRootOf(const Engine& engine) {
  const DataPaths* paths = engine.FindService<DataPaths>();
  return paths ? paths->assetsRoot() : DataPaths().assetsRoot();
}

std::string AssetPathProblem(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\\') != std::string_view::npos) return "use '/' to separate folders, not '\\'";
  if (path.front() == '/' || (path.size() > 1 && path[1] == ':'))
    return "absolute paths are not allowed; write it relative to assets/";
  std::size_t start = 0;
  // The <= lets the loop see an empty part after a last slash: "templates/" gives "templates",
  // then start is 10, equal to the size, and the empty part is refused. "a" ends with start at 2,
  // past its size of 1.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") return "\"..\" is not allowed: paths cannot leave assets/";
    if (part.empty() || part == ".") return "the path has an empty or \".\" part; write it like \"templates/car.json\"";
    start = end + 1;
  }
  return {};
}

}  // namespace eng
