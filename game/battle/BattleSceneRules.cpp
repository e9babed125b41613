/*
 * Checks a scene's data for the set-up the battle code relies on and reports each fault with the
 * field, the entry and the cure. AddTo hands the four rules to the registry; they share no state
 * and each decides from the scene's components whether it applies. A rule keeps going after a
 * fault where it can, so one pass may report several, but it stops short of checks that a wrong
 * count or an empty list would make meaningless.
 */
#include "game/battle/BattleSceneRules.h"

#include <string>
#include <vector>

#include "engine/data/SceneRules.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"
#include "game/core/GameController.h"
#include "game/core/SceneReading.h"

namespace game::battle_rules {
namespace {

using namespace game::scene_reading;

// The phase controller's camera list: what each entry must be.
constexpr const char* kPhaseCameras[] = {"RunningCamera", "ConstructorCamera", "BattleCamera"};

// Every manager the level reaches through its class-wide accessor: one asleep at load is
// not found when the phase that needs it comes.
constexpr const char* kServices[] = {
    "GameController",     "LevelManager",       "PartsSpawner",      "ParticleSpawnerController",
    "ConstructorManager", "BattleUIController", "ProfileController", "LeaderboardController",
    "CarSpawner",         "TutorialController", "RingDoorController"};

// The health display is the mark of a battle: a scene without one may list its phase cameras as it
// likes.
bool StagesABattle(const CheckedScene& s) { return !s.ComponentsOf<BattleUIController>().empty(); }

}  // namespace

void PhaseCamerasSitOnTheMainCamera(const CheckedScene& s, SceneReport& report) {
  if (!StagesABattle(s)) return;
  const int main = MainCameraObject(s);
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
    // Without a main camera there is no object to compare the entries with, so this one message
    // stands for them all.
    if (main < 0) {
      Tell(report, s, *gc, "the level has no main camera (a Camera with _isMain): the phase cameras move it");
      continue;
    }
    const std::vector<FieldValue> list = s.ValueOf(*gc, "_cameraComponents").list;
    const std::string want =
        "list the main camera's RunningCamera, ConstructorCamera and BattleCamera, in that order, "
        "as {\"object\": id, \"type\": \"BattleCamera\"}";
    // With the wrong count the entries cannot be matched to phases by position, so only the count
    // is reported.
    if (list.size() != std::size(kPhaseCameras)) {
      Tell(report, s, *gc, "holds " + std::to_string(list.size()) + " entries, the phases need 3: " + want,
           "_cameraComponents");
      continue;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const CheckedComponent* c = ComponentAt(s, list[i]);
      const std::string type = c ? c->type() : "nothing";
      // Position matters as well as presence: with the last two cameras swapped, entries 1 and 2
      // are both reported. The null test comes first because an entry may name no component.
      if (!c || type != kPhaseCameras[i] || c->object != main)
        Tell(report, s, *gc,
             "entry " + std::to_string(i) + " is the " + kPhaseCameras[i] + " of the main camera " +
                 QuotedName(s, main) + ", found " + type + (c ? " on " + QuotedName(s, c->object) : "") + ": " + want,
             "_cameraComponents", i);
    }
  }
  // Goes over the components themselves, not the list, so a phase camera that no list names is
  // still caught. The test on main avoids repeating the message about having none.
  for (const char* type : kPhaseCameras)
    for (const CheckedComponent* c : s.ComponentsOf(type))
      if (c->object != main && main >= 0)
        Tell(report, s, *c,
             std::string(type) + " sits on " + QuotedName(s, c->object) + ", not on the main camera " +
                 QuotedName(s, main) + ": it moves its own object, so put it on the main camera");
  // BattleCamera begins its opening in OnStart, so being enabled is what sets it off.
  for (const CheckedComponent* c : s.ComponentsOf<BattleCamera>())
    if (c->plan->enabled)
      Tell(report, s, *c,
           "starts enabled: its opening would play at load; write \"enabled\": false (the battle switches it on)");
}

void BattleCameraFliesPastBothRobots(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* c : s.ComponentsOf<BattleCamera>()) {
    const std::vector<FieldValue> robots = s.ValueOf(*c, "_robots").list;
    const std::string want =
        "list the player's robot, then the rival's (objects with a RobotController): the "
        "opening flies past each and the fight view follows the first";
    // BattleCamera flies to indices 0 and 1 and throws if either holds no robot; the entries are
    // checked one by one only when there are exactly two.
    if (robots.size() != 2) {
      Tell(report, s, *c, "holds " + std::to_string(robots.size()) + " robots, needs 2: " + want, "_robots");
      continue;
    }
    for (std::size_t i = 0; i < robots.size(); ++i) {
      const int o = robots[i].node;
      const CheckedComponent* robot = o < 0 ? nullptr : FirstOn<RobotController>(s, o);
      const bool player = i == 0;
      // IsPlayer must be true for entry 0 and false for entry 1, so a swapped pair gives two
      // messages. An empty entry has a negative node and leaves robot null, which is tested before
      // the field is read.
      if (!robot || s.ValueOf(*robot, "IsPlayer").boolean != player)
        Tell(report, s, *c,
             std::string("entry ") + std::to_string(i) + " is " + (player ? "the player's" : "the rival's") +
                 " robot (a RobotController with IsPlayer " + (player ? "true" : "false") + "), found " +
                 (o < 0 ? std::string("an empty entry") : QuotedName(s, o)) + ": " + want,
             "_robots", i);
    }
  }
}

void ServicesAreLiveFromLoad(const CheckedScene& s, SceneReport& report) {
  // The gate here is the phase controller, not the health display, so a level with no battle is
  // checked too.
  if (s.ComponentsOf<GameController>().empty()) return;
  for (const char* type : kServices)
    for (const CheckedComponent* c : s.ComponentsOf(type)) {
      // Looks only at services the scene contains; one that is absent draws no message. An
      // inactive object is reported ahead of a disabled component, so each component gets one
      // message at most.
      if (!ActiveFromLoad(s, c->object))
        Tell(report, s, *c,
             std::string(type) + " sits on " + QuotedName(s, c->object) +
                 ", inactive at load (itself or a parent): a service must be live from the first frame to be "
                 "found; keep its object active and hide only what it shows");
      else if (!c->plan->enabled)
        Tell(report, s, *c, std::string(type) + " starts disabled: a service must be live from the first frame");
    }
}

void HealthDisplayIsWhole(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* c : s.ComponentsOf<BattleUIController>()) {
    // Both are required references, so a load has refused an empty one already.
    const FieldValue panel = s.ValueOf(*c, "_hpPanel");
    if (panel.node >= 0 && panel.node == c->object)
      Tell(report, s, *c,
           "is the object BattleUIController sits on: hiding the panel at the knock-out would put the service "
           "to sleep; put the service on another object",
           "_hpPanel");
    const FieldValue ko = s.ValueOf(*c, "_koImage");
    // Both nodes must be set before they are compared; Within then finds the banner anywhere under
    // the panel, which OnGameEnd switches off just before it shows the banner.
    if (ko.node >= 0 && panel.node >= 0 && Within(s, ko.node, panel.node))
      Tell(report, s, *c,
           "the banner " + QuotedName(s, ko.node) + " is inside _hpPanel " + QuotedName(s, panel.node) +
               ": the knock-out hides the panel and shows the banner, so the banner would never show; move it out",
           "_koImage");
    const std::vector<FieldValue> bars = s.ValueOf(*c, "_hpSliders").list;
    if (bars.size() != 2)
      Tell(report, s, *c, "holds " + std::to_string(bars.size()) + " bars, needs 2: the player's, then the rival's",
           "_hpSliders");
    // Runs whatever the count was. OnDamage skips the fill of an empty bar without a word, so the
    // side's loss would go unseen in play.
    for (std::size_t i = 0; i < bars.size(); ++i)
      if (bars[i].node < 0) Tell(report, s, *c, "empty: each side's bar is an Image", "_hpSliders", i);
    const std::vector<FieldValue> maxHP = s.ValueOf(*c, "_maxHP").list;
    const std::vector<FieldValue> hp = s.ValueOf(*c, "_hp").list;
    if (maxHP.size() != 2)
      Tell(report, s, *c, "holds " + std::to_string(maxHP.size()) + " numbers, needs 2: the player's, then the rival's",
           "_maxHP");
    // The order of this chain guards the indexing: hp[0] is read only once there are two numbers,
    // and maxHP[0] only when that list has one. With _hp[0] at 5 and _maxHP[0] at 3 the last
    // branch reports. The rival's _hp[1] is not compared, since ScaleRivalOnce overwrites it with
    // the grown maximum.
    if (hp.size() != 2)
      Tell(report, s, *c, "holds " + std::to_string(hp.size()) + " numbers, needs 2: the player's, then the rival's",
           "_hp");
    else if (hp[0].integer < 1)
      Tell(report, s, *c,
           "is " + std::to_string(hp[0].integer) + ": the player starts the battle with at least 1 hit point", "_hp",
           0);
    else if (!maxHP.empty() && hp[0].integer > maxHP[0].integer)
      Tell(report, s, *c,
           "is " + std::to_string(hp[0].integer) + ", above _maxHP[0] " + std::to_string(maxHP[0].integer) +
               ": the player starts the battle with at most full health",
           "_hp", 0);
  }
}

void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("PhaseCamerasSitOnTheMainCamera", PhaseCamerasSitOnTheMainCamera);
  r.AddSceneRule("BattleCameraFliesPastBothRobots", BattleCameraFliesPastBothRobots);
  r.AddSceneRule("ServicesAreLiveFromLoad", ServicesAreLiveFromLoad);
  r.AddSceneRule("HealthDisplayIsWhole", HealthDisplayIsWhole);
}

}  // namespace game::battle_rules
