#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {
// The game data: --assets DIR, else next to an installed program (../share/scrap-rumble/assets
// or ./assets beside it), else the source tree the program was built from.
std::optional<std::filesystem::path> FindAssets(const std::string& flag, const char* argv0, std::string& error);
}  // namespace app
