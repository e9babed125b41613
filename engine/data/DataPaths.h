#pragma once
// Where the game finds its shipped assets and where it keeps what it writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The writable data directory: `flag` (--data-dir) when given, else
// $XDG_DATA_HOME/scrap-rumble, else ~/.local/share/scrap-rumble. Created when missing.
// nullopt with `error` set when none can be found or made.
std::optional<std::filesystem::path> ResolveDataDir(std::string_view flag, std::string& error);

// The process-wide data directory used by the progress store and the analytics queue.
// Unset (the default), nothing is written to disk.
void SetDataDirectory(std::optional<std::filesystem::path> dir);
const std::optional<std::filesystem::path>& DataDirectory();
// Bumped on every SetDataDirectory, so users can notice a change cheaply.
std::uint64_t DataDirectoryGeneration();

// The process-wide assets folder (text resources, configuration). Defaults to "assets".
void SetAssetsRoot(std::filesystem::path root);
const std::filesystem::path& AssetsRoot();

// Checks a path written in data ("templates/car.json") that must stay inside assets/:
// relative, '/'-separated, no empty, "." or ".." parts, no backslashes.
// Returns an empty string when fine, else what is wrong.
std::string AssetPathProblem(std::string_view path);

}  // namespace eng
