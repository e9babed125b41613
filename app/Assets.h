#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {
// The game data: --assets DIR, else the data installed with the program
// (<bin>/../share/scrap-rumble/assets), else an assets folder beside it (an unpacked copy),
// else, only for the program the build made in its own folder, the source tree it was built
// from. An installed program never reads a source tree: a checkout lying around must not
// stand in for a broken install.
std::optional<std::filesystem::path> FindAssets(const std::string& flag, const char* argv0, std::string& error);
}  // namespace app
