#include "game/core/LevelSceneRules.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "game/core/GameController.h"
#include "game/core/SceneReading.h"

namespace game::whole_level_rules {
namespace {

using namespace game::scene_reading;

struct Manager {
  const char* type;
  const char* job;
};

// Each is found through its class-wide accessor by the phase it serves.
constexpr Manager kManagers[] = {
    {"LevelManager", "loads the next level when the results are left"},
    {"PartsSpawner", "lays the run's parts out"},
    {"ParticleSpawnerController", "plays the deliveries' and the fight's effects"},
    {"ConstructorManager", "runs the assembly board on the player's base"},
    {"BattleUIController", "keeps both robots' hit points"},
    {"ProfileController", "names the player and the rivals"},
    {"LeaderboardController", "shows the results, whose button ends the level"},
};

}  // namespace

void EveryManagerIsThere(const CheckedScene& s, SceneReport& report) {
  // A test's level or a scratch copy may stage one phase alone.
  const std::optional<std::size_t> index = BuildIndexOf(s);
  const std::vector<const CheckedComponent*> controllers = s.ComponentsOf<GameController>();
  if (!index || *index == 0 || controllers.empty()) return;
  for (const Manager& m : kManagers)
    if (s.ComponentsOf(m.type).empty())
      Tell(report, s, *controllers.front(),
           std::string("the level has no ") + m.type + ", which " + m.job +
               ": without it that phase never ends; place it as templates/level.json does");
}

void TheRingStandsApartFromTheRun(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
    const int battle = s.ValueOf(*gc, "_battleObjects").node;
    if (battle < 0) continue;
    // The ring: the room every collider of the battle takes, robots included.
    WorldBox ring;
    bool any = false;
    for (int o : Subtree(s, battle))
      for (const CheckedComponent* c : On(s, o)) {
        WorldBox b;
        if (!ColliderBox(s, *c, b)) continue;
        ring.Add(b.min);
        ring.Add(b.max);
        any = true;
      }
    if (!any) continue;
    for (const CheckedComponent& c : s.components()) {
      WorldBox b;
      if (Within(s, c.object, battle) || !ColliderBox(s, c, b) || !Overlap(b, ring)) continue;
      Tell(report, s, c,
           QuotedName(s, c.object) + " (" + Span(b) + ") stands in the battle ring under " + QuotedName(s, battle) +
               " (" + Span(ring) +
               "): the run's objects stay through the fight, so move the battle object away "
               "from them (the levels put it at z 200)");
    }
  }
}

void AddTo(eng::ComponentRegistry& registry) {
  registry.AddSceneRule("EveryManagerIsThere", EveryManagerIsThere);
  registry.AddSceneRule("TheRingStandsApartFromTheRun", TheRingStandsApartFromTheRun);
}

}  // namespace game::whole_level_rules
