/*
 * Checks that the build list and the scenes in it fit together. DataChecks bundles CheckBuildList
 * with the check of the analytics config, while AddTo registers the rule that looks inside a
 * scene. Between them they hold entry 0 to be the boot scene with its Loader, and later entries to
 * be levels with a GameController and no Loader. Problems are added to an error list or report and
 * checking goes on, so one pass can show several.
 */
#include "game/core/BuildListRules.h"

#include <optional>
#include <string>

#include "engine/data/JsonFile.h"
#include "engine/data/SceneRules.h"
#include "engine/services/AnalyticsClient.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/core/Loader.h"
#include "game/core/SceneReading.h"

namespace game::build_rules {
namespace {

using namespace game::scene_reading;

constexpr std::size_t kBootIndex = 0;

}  // namespace

eng::GameDataChecks DataChecks() {
  eng::GameDataChecks checks;
  checks.otherFiles.push_back({eng::AnalyticsClient::kConfigFile, &eng::AnalyticsClient::CheckConfig});
  checks.buildList = CheckBuildList;
  return checks;
}

// A scene's index is also its level number, hence kLastLevel + 1 entries. The search for a
// repeated boot scene runs even when the count is wrong; it starts at entry 1, so an empty list is
// never indexed.
void CheckBuildList(const std::vector<std::string>& scenes, std::vector<std::string>& errors) {
  constexpr std::size_t kScenes = LevelManager::kLastLevel + 1;
  if (scenes.size() != kScenes)
    errors.push_back("build.json: /scenes: expects " + std::to_string(kScenes) +
                     " scenes (the boot scene, then levels 1 to " + std::to_string(LevelManager::kLastLevel) +
                     "), got " + std::to_string(scenes.size()));
  for (std::size_t i = kBootIndex + 1; i < scenes.size(); ++i)
    if (scenes[i] == scenes[kBootIndex])
      errors.push_back("build.json: /scenes/" + std::to_string(i) + ": '" + eng::PrintableText(scenes[i]) +
                       "' is the boot scene (entry 0) again: level " + std::to_string(i) +
                       " would show the splash and load the stored level, itself, for ever; list a level's scene here");
}

void BootSceneOpensTheStoredLevel(const CheckedScene& s, SceneReport& report) {
  const std::optional<std::size_t> index = BuildIndexOf(s);
  if (!index) return;  // a scene the build never plays (a test's, a scratch copy)
  const std::vector<const CheckedComponent*> loaders = s.ComponentsOf<Loader>();
  if (*index == kBootIndex) {
    // Set by any one Loader that is awake; each sleeping one gets its own message.
    bool live = false;
    for (const CheckedComponent* loader : loaders) {
      if (ActiveFromLoad(s, loader->object) && loader->plan->enabled)
        live = true;
      else
        Tell(report, s, *loader,
             "the boot scene's Loader must be live from load (its object and those above it active, "
             "itself enabled): asleep, it never opens the stored level");
    }
    // The count is questioned only when a Loader is live. Two asleep give two messages from the
    // loop above and none here; one live and one asleep give one from the loop and one for the
    // count.
    if (loaders.empty())
      report.Error("/objects",
                   "build index 0 is the boot scene and holds no Loader: the game would stand on its splash "
                   "for ever; add {\"type\": \"Loader\"} to an object active from load");
    else if (live && loaders.size() > 1)
      Tell(report, s, *loaders[1],
           "the boot scene holds " + std::to_string(loaders.size()) +
               " Loaders: each would load the stored level; keep one");
    // The boot scene is done here; the checks below are for levels and would reject its Loader.
    return;
  }
  for (const CheckedComponent* loader : loaders)
    Tell(report, s, *loader,
         "build index " + std::to_string(*index) +
             " is a level and holds a Loader: it would load the stored level over "
             "itself as it starts, for ever; only the boot scene (build index 0) holds one");
  // Presence is enough here: unlike the boot scene's Loader, the GameController is not checked for
  // being active.
  if (s.ComponentsOf<GameController>().empty())
    report.Error("/objects", "build index " + std::to_string(*index) +
                                 " is a level and holds no GameController: nothing would play its run, board, battle "
                                 "and results; place templates/level.json");
}

void AddTo(eng::ComponentRegistry& registry) {
  registry.AddSceneRule("BootSceneOpensTheStoredLevel", BootSceneOpensTheStoredLevel);
}

}  // namespace game::build_rules
