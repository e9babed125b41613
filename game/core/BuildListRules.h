#pragma once
// What the game asks of its build list: the boot scene first, then the fifteen levels. Shared
// by --validate and the tests, so both refuse the same lists.
#include <string>
#include <vector>

#include "engine/data/DataValidator.h"
#include "engine/data/Registry.h"

namespace eng {
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::build_rules {

void AddTo(eng::ComponentRegistry& registry);

// Everything --validate checks beyond the engine's rules and the registry's scene rules: the
// build list and the game's settings files.
eng::GameDataChecks DataChecks();

// build.json's scenes: the boot scene and levels 1 to 15, the boot scene never again as a level.
void CheckBuildList(const std::vector<std::string>& scenes, std::vector<std::string>& errors);

// Build index 0 opens the stored level with a Loader live from load; a level holds none (it
// would load the stored level over itself) and plays its phases from a GameController.
void BootSceneOpensTheStoredLevel(const eng::CheckedScene& s, eng::SceneReport& report);

}  // namespace game::build_rules
