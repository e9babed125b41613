#pragma once
// The program's --validate: every data file checked as the game would load it, each
// problem one message with file and JSON path.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Registry.h"

namespace eng {

// A data file that is neither scene nor template and has a checker of its own (a service's
// settings): `check` appends its messages for the file, named `shown` in them.
struct DataFileCheck {
  std::string file;  // relative to assets/
  std::function<void(const std::filesystem::path& file, const std::string& shown, std::vector<std::string>& errors)>
      check;
};

// What a game checks beyond the engine's own rules and the scene rules of its registry.
struct GameDataChecks {
  std::vector<DataFileCheck> otherFiles;
  // Called with the scene paths whenever build.json is checked and reads well.
  std::function<void(const std::vector<std::string>& scenes, std::vector<std::string>& errors)> buildList;
};

// Checks the given files (scenes, templates, build.json or one of the game's other files;
// relative to assets/ or to the working directory), or with none, build.json, every scene it
// lists, every template under assets/templates and every other file. A scene that passes the
// data rules is then built and held to the built-scene rules (BuiltScene.h). Returns every
// message once, in the order found; empty: all good.
std::vector<std::string> ValidateData(const std::filesystem::path& assetsRoot, const std::vector<std::string>& paths,
                                      const ComponentRegistry& registry, const GameDataChecks& game = {});

}  // namespace eng
