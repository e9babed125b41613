#pragma once
// Where the game finds its shipped assets and where it keeps what it writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class Engine;

// The writable data directory: `flag` (--data-dir) when given, else
// $XDG_DATA_HOME/scrap-rumble, else ~/.local/share/scrap-rumble. Created when missing.
// nullopt with `error` set when none can be found or made.
std::optional<std::filesystem::path> ResolveDataDir(std::string_view flag, std::string& error);

// Where one running game reads its assets and keeps what it writes. Provided to its engine at
// set-up (engine.Service<DataPaths>()); code with no engine (--validate, tools) is handed one.
class DataPaths {
 public:
  // The assets folder "assets", nothing written to disk.
  DataPaths() = default;
  // Without `dataDir` nothing is written to disk: the stores and the analytics queue keep to memory.
  DataPaths(std::filesystem::path assetsRoot, std::optional<std::filesystem::path> dataDir)
      : assetsRoot_(std::move(assetsRoot)), dataDir_(std::move(dataDir)) {}

  // The shipped assets (text resources, configuration, pictures).
  const std::filesystem::path& assetsRoot() const { return assetsRoot_; }
  // The writable data folder, or nullopt for a run that keeps everything in memory.
  const std::optional<std::filesystem::path>& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path assetsRoot_ = "assets";
  std::optional<std::filesystem::path> dataDir_;
};

// The assets folder of the engine's DataPaths; "assets" for an engine given none (a test's
// bare engine, which loads no shipped file).
std::filesystem::path AssetsRootOf(const Engine& engine);

// Checks a path written in data ("templates/car.json") that must stay inside assets/:
// relative, '/'-separated, no empty, "." or ".." parts, no backslashes.
// Returns an empty string when fine, else what is wrong.
std::string AssetPathProblem(std::string_view path);

}  // namespace eng
