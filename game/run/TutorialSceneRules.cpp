/*
 * Checks a tutorial level for setups in which the run could not end, pointers would outlive their
 * controller, or the wrong runners would be present. Four rules read the checked scene data, where
 * objects are node indices and a negative index means no object; the fifth works on the built
 * scene and asks its navmesh for paths. Each rule stands alone, keeps no state and reports through
 * Tell, so one level can collect several messages. Where a precondition belongs to another rule,
 * the code returns or skips without a message.
 */
#include "game/run/TutorialSceneRules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/nav/NavWorld.h"
#include "game/core/GameController.h"
#include "game/core/SceneReading.h"
#include "game/run/EnemyComponent.h"
#include "game/run/PartComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PlayerController.h"
#include "game/run/RunSceneRules.h"
#include "game/run/TutorialController.h"

namespace game::tutorial_rules {
namespace {

using namespace game::scene_reading;

std::string Parts(std::size_t n) { return Plural(n, "part", "parts"); }

// Matches on the IsTutorial value alone, whether or not the component is live. An empty result is
// how the other rules recognise a level that is no tutorial.
std::vector<const CheckedComponent*> TutorialControllers(const CheckedScene& s) {
  std::vector<const CheckedComponent*> out;
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>())
    if (s.ValueOf(*gc, "IsTutorial").boolean) out.push_back(gc);
  return out;
}

// Live from the scene's first frame, as the base's start-up count and the spawner see it.
bool LiveAtStart(const CheckedScene& s, const CheckedComponent& c) {
  return c.plan->enabled && ActiveFromLoad(s, c.object);
}

// Looks at the bases of all teams, so a part below a rival's base is no field part either.
bool UnderABase(const CheckedScene& s, int object) {
  for (const CheckedComponent* base : s.ComponentsOf<PartsCollector>())
    if (Within(s, object, base->object)) return true;
  return false;
}

// A part a runner can pick up from the first frame: live, and below no base.
bool IsFieldPart(const CheckedScene& s, const CheckedComponent& part) {
  return LiveAtStart(s, part) && !UnderABase(s, part.object);
}

// The negative test comes first because an empty reference has no object to search.
const CheckedComponent* PartOn(const CheckedScene& s, int object) {
  return object < 0 ? nullptr : FirstOn<PartComponent>(s, object);
}

// Team 0 is the player's. If several bases carry that index, the first in component order is used.
const CheckedComponent* PlayersBase(const CheckedScene& s) {
  for (const CheckedComponent* base : s.ComponentsOf<PartsCollector>())
    if (s.ValueOf(*base, "_teamIndex").integer == 0) return base;
  return nullptr;
}

}  // namespace

void TutorialRunCanEnd(const CheckedScene& s, SceneReport& report) {
  if (TutorialControllers(s).empty()) return;
  const CheckedComponent* base = PlayersBase(s);
  if (!base) return;  // the run's own rules ask for it
  const std::vector<const CheckedComponent*> parts = s.ComponentsOf<PartComponent>();
  // Counts live parts below the player's base only. Parts below other bases are left out here and
  // also out of the field count further down.
  const auto placed =
      static_cast<std::size_t>(std::count_if(parts.begin(), parts.end(), [&](const CheckedComponent* p) {
        return LiveAtStart(s, *p) && Within(s, p->object, base->object);
      }));
  constexpr auto kWin = static_cast<std::size_t>(PartsCollector::kPartsToWin);
  // Returning here also protects the unsigned subtraction below: with a win count of five and six
  // parts placed, need would wrap round to a huge number.
  if (placed >= kWin) {
    Tell(report, s, *base,
         "holds " + Parts(placed) +
             " at the start: the run ends on the delivery that brings the player's base to "
             "exactly " +
             std::to_string(kWin) + ", so with " + std::to_string(kWin) +
             " or more there it never ends; keep at most " + std::to_string(kWin - 1) + " under the base");
    return;
  }
  // With five to win and two already under the base, need is 3. That one number is the minimum for
  // the field and the exact length for each `_parts` list.
  const std::size_t need = kWin - placed;
  const auto field = static_cast<std::size_t>(
      std::count_if(parts.begin(), parts.end(), [&](const CheckedComponent* p) { return IsFieldPart(s, *p); }));
  // More field parts than needed are accepted; only a shortage is reported. With need 3 and two
  // parts on the field, every tutorial GameController gets the message.
  if (field < need)
    for (const CheckedComponent* gc : TutorialControllers(s))
      Tell(report, s, *gc,
           "the tutorial spawns no parts, and its field holds " + Parts(field) + " to pick up where the run needs " +
               std::to_string(need) + " (" + std::to_string(kWin) + " less the " + Parts(placed) +
               " under the player's base): the run would never end; place more parts in the scene, not under a base",
           "IsTutorial");

  for (const CheckedComponent* tc : s.ComponentsOf<TutorialController>()) {
    const std::vector<FieldValue> listed = s.ValueOf(*tc, "_parts").list;
    // A wrong length does not end the check: the entries are still examined one by one below, so a
    // list can be reported for its length and for single items.
    if (listed.size() != need)
      Tell(report, s, *tc,
           "holds " + Parts(listed.size()) + ", the tutorial needs exactly " + std::to_string(need) + " (" +
               std::to_string(kWin) + " less the " + Parts(placed) +
               " under the player's base): it removes itself on the delivery that empties the list, so with more the "
               "pointers stay frozen on screen through the board and the battle, and with fewer they quit before the "
               "run ends",
           "_parts");
    // The tests run from the most basic to the most specific, and an entry gets at most one
    // reason. QuotedName is reached only with a node that is not negative.
    for (std::size_t i = 0; i < listed.size(); ++i) {
      const int node = listed[i].node;
      const CheckedComponent* part = PartOn(s, node);
      std::string why;
      if (node < 0)
        why = "an empty entry";
      else if (!part || !IsFieldPart(s, *part))
        why = "names " + QuotedName(s, node) +
              ", which is no part a runner can pick up (a live PartComponent below no base)";
      else if (auto first = std::find_if(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const FieldValue& v) { return v.node == node; });
               first != listed.begin() + static_cast<std::ptrdiff_t>(i))
        why = "names " + QuotedName(s, node) + " again (first at item " + std::to_string(first - listed.begin()) +
              "): one delivery takes one entry away";
      // The index i goes along with the field name, so the message points at the single entry and
      // not at the whole list.
      if (!why.empty())
        Tell(report, s, *tc, why + ": each entry is a different field part, delivered once, or the list never empties",
             "_parts", i);
    }
  }
}

void TutorialPointersGoWithTheirController(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* tc : s.ComponentsOf<TutorialController>()) {
    const std::vector<FieldValue> pointers = s.ValueOf(*tc, "_pointers").list;
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      const int node = pointers[i].node;
      // The controller's own object is ruled out by itself, as a pointer has to be a separate
      // object below it. The sign test stands first so that Within never gets an empty reference.
      if (node >= 0 && node != tc->object && Within(s, node, tc->object)) continue;
      const std::string what = node < 0 ? "an empty entry" : "pointer " + QuotedName(s, node);
      Tell(report, s, *tc,
           what + " is not below the TutorialController's object " + QuotedName(s, tc->object) +
               ": the controller removes its object after the last delivery, and a pointer elsewhere would stay "
               "frozen on screen through the board and the battle; make it a child of " +
               QuotedName(s, tc->object),
           "_pointers", i);
    }
  }
}

void TutorialOnlyInTheTutorialLevel(const CheckedScene& s, SceneReport& report) {
  const std::vector<const CheckedComponent*> tutorials = TutorialControllers(s);
  // Without a tutorial GameController, each TutorialController is the mistake and the rule ends
  // here. With one, the question turns round: is this the level that may have the flag?
  if (tutorials.empty())
    for (const CheckedComponent* tc : s.ComponentsOf<TutorialController>())
      Tell(report, s, *tc,
           "a TutorialController in a level that is no tutorial (no GameController with IsTutorial set): it needs the "
           "tutorial's runner in the scene and no rivals; set IsTutorial or remove the controller");
  if (tutorials.empty()) return;
  // A scene outside the build (or with no readable build list) is never played.
  const std::optional<std::size_t> index = s.BuildIndex();
  constexpr auto kTutorial = static_cast<std::size_t>(kTutorialBuildIndex);
  // A scene with no build index passes, as does the tutorial's own index. The build list is
  // dereferenced only below this test, when the scene is known to have a place in it.
  if (!index || *index == kTutorial) return;
  const std::vector<std::string>& scenes = *s.BuildList();
  // The scene's name is added only when the list is long enough to hold it; a list of one scene
  // has no index 1, and the message then gives the number alone.
  const std::string tutorialScene = kTutorial < scenes.size() ? " (" + scenes[kTutorial] + ")" : "";
  for (const CheckedComponent* gc : tutorials)
    Tell(report, s, *gc,
         "set in build index " + std::to_string(*index) + ": only build index " + std::to_string(kTutorialBuildIndex) +
             tutorialScene +
             ", the first level a new player plays, is the tutorial; every other level plays with rivals, so clear it",
         "IsTutorial");
}

void TutorialHoldsThePlayersRunnerAndNoRival(const CheckedScene& s, SceneReport& report) {
  const std::vector<const CheckedComponent*> tutorials = TutorialControllers(s);
  if (tutorials.empty()) return;
  const std::vector<const CheckedComponent*> players = s.ComponentsOf<PlayerController>();
  // none_of is true for an empty list, so a scene with no PlayerController and one whose runners
  // are all disabled or inactive get the same message.
  if (std::none_of(players.begin(), players.end(), [&](const CheckedComponent* p) { return LiveAtStart(s, *p); }))
    for (const CheckedComponent* gc : tutorials)
      Tell(report, s, *gc,
           "a tutorial creates no runner: it plays the player's runner its scene holds, and this scene holds none "
           "shown; place templates/player.json in the scene",
           "IsTutorial");
  // Rivals are reported without asking whether they are live: one that is switched off in the data
  // is refused as well.
  for (const CheckedComponent* rival : s.ComponentsOf<EnemyComponent>())
    Tell(report, s, *rival,
         "a rival runner in the tutorial: its pointers follow the first runner's hands they find and its run has no "
         "rivals; remove it");
}

void TutorialPartsCanBeFetched(const eng::BuiltScene& scene, SceneReport& report) {
  const CheckedScene& s = scene.checked();
  for (GameController* gc : scene.All<GameController>()) {
    // Index 0 is the player's team, as in PlayersBase. The list is tested for being empty before
    // its first entry is read.
    if (!gc->IsTutorial || gc->EnemySpawnPoints.empty() || !gc->EnemySpawnPoints[0]) continue;
    eng::NavWorld* nav = scene.scene().FindModule<eng::NavWorld>();
    eng::NavHit start;
    // No navmesh, or a spawn point off it: the run's own rule on the built level says so.
    if (!nav || !nav->Refresh() ||
        !nav->SamplePosition(gc->EnemySpawnPoints[0]->position(), run_rules::kOffMeshReach, start))
      continue;
    // FindPath needs somewhere to write its corners. They are not read here, since only the status
    // counts, and one vector serves all the searches.
    std::vector<eng::Vec3> corners;
    for (TutorialController* tutorial : scene.All<TutorialController>()) {
      // Messages are tied to the checked data, so the live component is traced back to it; one
      // without such data is skipped.
      const CheckedComponent* data = scene.CheckedOf(*tutorial);
      if (!data) continue;
      const std::vector<eng::Ref<eng::Transform>>& parts = tutorial->Parts();
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;  // the data rules said so
        const eng::Vec3 at = parts[i]->position();
        eng::NavHit hit;
        std::string why;
        if (!nav->SamplePosition(at, run_rules::kOffMeshReach, hit))
          why = "lies off the navmesh (in a wall or past the floor)";
        else if (nav->FindPath(start.position, hit.position, corners) != eng::NavPathStatus::Complete)
          why = "cannot be reached over the navmesh from the player's spawn point (walls shut it in)";
        if (!why.empty())
          Tell(report, s, *data,
               "'" + parts[i]->object().name() + "' at " + Ground(at) + " " + why +
                   ": the runner could never fetch it and the run would never end; move it onto the open field",
               "_parts", i);
      }
    }
  }
}

// The fifth rule takes a BuiltScene instead of a CheckedScene, so it is registered through a call
// of its own.
void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("TutorialRunCanEnd", TutorialRunCanEnd);
  r.AddSceneRule("TutorialPointersGoWithTheirController", TutorialPointersGoWithTheirController);
  r.AddSceneRule("TutorialOnlyInTheTutorialLevel", TutorialOnlyInTheTutorialLevel);
  r.AddSceneRule("TutorialHoldsThePlayersRunnerAndNoRival", TutorialHoldsThePlayersRunnerAndNoRival);
  r.AddBuiltSceneRule<TutorialController>("TutorialPartsCanBeFetched", TutorialPartsCanBeFetched);
}

}  // namespace game::tutorial_rules
