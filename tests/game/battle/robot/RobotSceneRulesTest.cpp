/*
 * Checks the scene rules for the two battle robots by breaking a small good scene in one way per
 * case and comparing the complete list of messages. The good files are built as text in memory, a
 * case's edits replace parts of the scene, and the result goes through both loading and validation
 * with a registry that holds only these rules. The paths in the expected messages depend on the
 * order of objects and components in that text.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/battle/RobotController.h"
#include "game/battle/RobotSceneRules.h"
#include "game/core/GameController.h"
#include "game/core/RobotPartKind.h"
#include "tests/common/BrokenCopy.h"

using namespace brokencopy;

namespace {

// A battle that passes the robots' rules: both robots under the battle object, facing each
// other over its floor, each with its body, its own collider and five empty joints, the rival
// drawing from two part templates.
std::string Robot(const std::string& name, bool player) {
  // The ids carry the robot's name in front, so P's first arm joint is PA0 and R's is RA0, while
  // the object names A0 to H are the same in both. This lets an edit or a joint list pick out one
  // robot. The joints are listed as two arms, two legs and the head, the order the rules use to
  // name them.
  return R"({"name": ")" + name + R"(", "layer": 13, "transform": {"position": [)" + (player ? "-3" : "3") +
         R"(, 2, 0]}, "components": [
      {"type": "RobotController", "IsPlayer": )" +
         (player ? "true" : "false") + R"(, "_joints": [")" + name + R"(A0", ")" + name + R"(A1", ")" + name +
         R"(L0", ")" + name + R"(L1", ")" + name +
         R"(H"],
       "_parts": )" +
         (player ? "[]" : R"(["templates/arm.json", "templates/head.json"])") + R"(,
       "_armCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"type": "RigidBody"}, {"type": "CapsuleCollider", "_height": 2.6}],
    "children": [{"name": "Frame", "children": [
      {"name": "A0", "id": ")" +
         name + R"(A0"}, {"name": "A1", "id": ")" + name + R"(A1"},
      {"name": "L0", "id": ")" +
         name + R"(L0"}, {"name": "L1", "id": ")" + name + R"(L1"},
      {"name": "H", "id": ")" +
         name + R"(H"}]}]})";
}

const std::string kScene = "scenes/level02.json";

// Game must stay object 0 and Battle object 1, with P and R as its first two children, because the
// path constants below count on it. The good scene does not refer to the box template; it is there
// for the case that puts something other than a part into the rival's pool.
std::map<std::string, std::string> GoodFiles() {
  return {
      {kScene, R"({"objects": [
  {"name": "Game", "components": [{"type": "GameController", "_joy": "hud", "_battleObjects": "battle", "_battleObjectsDelayed": ["hud"]}]},
  {"name": "Battle", "id": "battle", "active": false, "children": [)" +
                   Robot("P", true) + ", " + Robot("R", false) + R"(,
    {"name": "Floor", "components": [{"type": "BoxCollider", "_size": [16, 0.5, 7], "_center": [0, -0.25, 0]}]}]},
  {"name": "Hud", "id": "hud", "active": false}
]})"},
      {"templates/arm.json",
       R"({"name": "Arm", "components": [{"type": "ArmComponent"}, {"type": "CapsuleCollider"}]})"},
      {"templates/head.json",
       R"({"name": "Head", "components": [{"type": "HeadComponent"}, {"type": "CapsuleCollider"}]})"},
      {"templates/box.json", R"({"name": "Box", "components": [{"type": "BoxCollider"}]})"},
  };
}

// One change to the scene file.
struct SceneEdit {
  // In the cases below each from text occurs in just one place of the good scene. Where both
  // robots share the wording, the text is stretched until it reaches something unique, such as the
  // id RA0.
  std::string from, to;
};
struct RuleCase {
  // Also becomes the name of the generated test, so it has to be unique and made of letters and
  // digits, without spaces.
  const char* name;
  std::vector<SceneEdit> edits;
  // The whole list of messages, path included; an empty list means the scene has to pass.
  std::vector<std::string> errors;
};
// GoogleTest finds this by argument type and prints the case's name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RobotSceneRules : public ::testing::TestWithParam<RuleCase> {
 protected:
  void SetUp() override {
    // Only the components the battle uses and only the robots' rules: the other rules of the
    // game ask for a whole level.
    eng::RegisterPhysicsComponents(registry);
    eng::RegisterRenderComponents(registry);
    registry.Register<game::GameController>("GameController");
    registry.Register<game::RobotController>("RobotController");
    registry.Register<game::HeadComponent>("HeadComponent");
    registry.Register<game::ArmComponent>("ArmComponent");
    registry.Register<game::LegComponent>("LegComponent");
    game::robot_rules::AddTo(registry);
  }
  // Starts from fresh good files and applies the edits in turn, stopping at the first that fails.
  void Write(const std::vector<SceneEdit>& edits) {
    copy.emplace(GoodFiles());
    for (const SceneEdit& e : edits) ASSERT_NO_FATAL_FAILURE(copy->Apply({kScene, e.from, e.to}));
  }

  eng::ComponentRegistry registry;
  // Empty until Write fills it, so Write has to come before Load or Validate.
  std::optional<BrokenCopy> copy;
};

TEST_P(RobotSceneRules, RefuseTheBrokenBattleNamingFileAndPath) {
  // A fatal assertion inside Write only leaves Write itself; this wrapper ends the test too, so no
  // messages are compared for a scene that was not edited.
  ASSERT_NO_FATAL_FAILURE(Write(GetParam().edits));
  ExpectMessages(copy->Load(registry, kScene), GetParam().errors);
  ExpectMessages(copy->Validate(registry, kScene), GetParam().errors);
}

// The numbers are positions in the JSON arrays: the GameController is the first component of the
// first object, and each RobotController the first component of its robot.
const std::string kGame = kScene + ": /objects/0/components/0";
const std::string kPlayer = kScene + ": /objects/1/children/0/components/0";
const std::string kRival = kScene + ": /objects/1/children/1/components/0";

// Edits that span lines repeat the line breaks and indentation of Robot's text, so a change of
// layout there has to be made here as well. An empty _parts list is an error for the rival only,
// and the player's is empty in the good scene, which is how the NoPunch edit finds the player's
// curve. The bare root keeps a collider, but as a trigger it does not count as solid, so two
// messages are due. Cutting PH leaves the player 4 joints of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RobotSceneRules,
    ::testing::Values(
        RuleCase{"TheGoodBattle", {}, {}},
        RuleCase{"ARobotOutsideTheBattleObjects",
                 {{R"("_battleObjects": "battle")", R"("_battleObjects": "hud")"}},
                 {kPlayer + ": the player's robot 'P' is not under the GameController's _battleObjects 'Hud'",
                  kRival + ": the rival's robot 'R' is not under the GameController's _battleObjects 'Hud'"}},
        RuleCase{"TwoPlayersRobots",
                 {{R"("IsPlayer": false)", R"("IsPlayer": true)"}},
                 {kGame +
                  "/_battleObjects: the battle needs exactly two robots, one with IsPlayer and one without; the scene "
                  "holds 2 player's and 0 rival's"}},
        RuleCase{"ARobotShownLate",
                 {{R"("_battleObjectsDelayed": ["hud"])", R"("_battleObjectsDelayed": ["hud", "RA1"])"}},
                 {kGame + "/_battleObjectsDelayed/1: 'A1' belongs to the rival's robot: shown 4 s late"}},
        RuleCase{"ARivalWithNothingToBuildWith",
                 {{R"(["templates/arm.json", "templates/head.json"])", "[]"}},
                 {kRival + "/_parts: the rival's robot draws its five parts from _parts, which is empty"}},
        RuleCase{"ARivalPoolWithANonPart",
                 {{R"("templates/head.json"])", R"("templates/box.json"])"}},
                 {kRival + "/_parts/1: 'templates/box.json' is no part"}},
        RuleCase{
            "FourJointsAndOneWithAChild",
            {{R"(, "PH"])", R"(])"},
             {R"({"name": "A1", "id": "RA1"})", R"({"name": "A1", "id": "RA1", "children": [{"name": "Old"}]})"}},
            {kPlayer + "/_joints: lists 4 joints, a robot has 5", kRival + "/_joints/1: joint arm1 'A1' has children"}},
        RuleCase{"AJointOfAnotherRobot",
                 {{R"(["RA0", "RA1")", R"(["PA0", "RA1")"}},
                 {kRival + "/_joints/0: joint arm0 'A0' is not below the robot"}},
        RuleCase{"ABareRootWithoutItsBodyOrCollider",
                 {{R"({"type": "RigidBody"}, {"type": "CapsuleCollider", "_height": 2.6}],
    "children": [{"name": "Frame", "children": [
      {"name": "A0", "id": "RA0"})",
                   R"({"type": "CapsuleCollider", "_isTrigger": true}],
    "children": [{"name": "Frame", "children": [
      {"name": "A0", "id": "RA0"})"}},
                 {kRival + ": the robot's root needs a RigidBody",
                  kRival + ": the robot's root needs a solid collider of its own"}},
        RuleCase{"NoSpeed",
                 {{R"("IsPlayer": true)", R"("IsPlayer": true, "_maxSpeed": 0)"}},
                 {kPlayer + "/_maxSpeed: expects a number from 1 to 50, got the number 0"}},
        RuleCase{"NoPunch",
                 {{R"("_parts": [],
       "_armCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})",
                   R"("_parts": [],
       "_armCurve": []})"}},
                 {kPlayer + "/_armCurve: has no keys"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
