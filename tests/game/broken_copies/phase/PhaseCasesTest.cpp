/*
 * Breaks the shipped assets one case at a time in the places the phases of a level depend on, then
 * validates the copy and, where it should be accepted, plays it. The small edit builders and the
 * shared path prefixes feed the table in Cases(), and the one test at the end walks it. Unlike the
 * tests that go through ExpectBrokenCopy, it calls ValidateData itself, because a case may name
 * several places where the fault can be reported. Each case gets its own copy of the assets, so
 * edits do not add up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataValidator.h"
#include "game/AllComponents.h"
#include "game/core/BuildListRules.h"
#include "tests/common/PlayToEnd.h"

using namespace brokencopy;

namespace {

// A copy of the shipped assets broken in the board, the battle, the results or the boot scene.
// `refusedAt` lists where --validate may tell of it (a message begins with one of them: file and
// JSON path); a case that lists none is one a level may hold, and must play to its end.
struct PhaseCase {
  const char* name;
  // The edits of a case are applied together to one copy. The punch that swings no arm needs both
  // of its edits: with only the last key set to 0, the key of 0.18 halfway would still move the
  // arm.
  std::vector<Edit> edits;
  // Validated together with build.json. For the cases that break the boot scene this is
  // scenes/boot.json, not a level.
  std::string scene;
  // Read only when the case is accepted and played, so in a refused case the number has no effect
  // on the result.
  int level;
  // One match is enough. Where two places are listed, either the scene check or the range check in
  // the template may be the one that reports the fault.
  std::vector<std::string> refusedAt;
};

constexpr const char* kLevel2 = "scenes/level02.json";
constexpr const char* kTutorial = "scenes/level01.json";
constexpr const char* kLevelTemplate = "templates/level.json";
// Serves as an anchor that stays in the file, not as text to be replaced, so the field Gravity()
// adds lands right behind the component's type.
const std::string kGravity = "\"type\": \"PhysicsSettings\",";
const std::string kBoardCamera = "\"_offsetFromConstructor\": [0, 4.5, -1.0], \"_rotation\": [60.5, 0, 0]";

// Adds a field and removes none: "[0, 9.81, 0]" gives "type": "PhysicsSettings", "_gravity": [0,
// 9.81, 0], in the level template. Down is negative y, which is why that value counts as upwards
// and is refused, while -1 and -50 are accepted.
Edit Gravity(const std::string& value) {
  return {kLevelTemplate, kGravity, kGravity + " \"_gravity\": " + value + ","};
}
// Replaces both fields at once, so a case that breaks only one must repeat the shipped value of
// the other, as the camera looking up does with its offset. The template serves the tutorial as
// well as level two, so the same edit is tried on both boards.
Edit BoardCamera(const std::string& offset, const std::string& rotation) {
  return {kLevelTemplate, kBoardCamera, "\"_offsetFromConstructor\": " + offset + ", \"_rotation\": " + rotation};
}
// Edits the rival's own speed in the level two scene, so the refusal names the scene and not the
// robot template.
Edit RivalSpeed(const std::string& value) {
  return {kLevel2, "\"RobotController\", \"_maxSpeed\": 4,", "\"RobotController\", \"_maxSpeed\": " + value + ","};
}
// The template is shared: the punch that swings half way is broken here and reported on the rival.
// Level two writes a speed of its own for the rival, though, so the cases that set both robots
// need this edit and RivalSpeed() together.
Edit PlayerSpeed(const std::string& value) {
  return {"templates/robot.json", "\"_maxSpeed\": 20,", "\"_maxSpeed\": " + value + ","};
}

// Faults found once the scene is put together are reported by the scene's path, even when the edit
// was made in a template. These prefixes spell out that path for level two.
const std::string kL2Gravity = "scenes/level02.json: /objects/0/objects/worldSettings: PhysicsSettings._gravity";
const std::string kL2BoardCamera = "scenes/level02.json: /objects/0: ConstructorCamera._offsetFromConstructor";
// Ends at the level's root object and names no robot, so a case has to add the component and
// field, such as "RigidBody._mass". On its own it would match any fault reported on that object.
const std::string kL2PlayerRobot = "scenes/level02.json: /objects/0: ";
// Left open at the end so that a case can pick the fault: " (from" follows for a fault of the
// whole list, "[0]" for its first entry.
const std::string kL2BattleCamera = "scenes/level02.json: /objects/0: BattleCamera._robots";
// The engine's own range on gravity, where it has one, tells of it first in the template.
const std::string kGravityRange = "templates/level.json: /children/0/components/1/_gravity";

// The table is built on the first call, which comes from the running test, so the namespace-scope
// strings it joins are already constructed. It then lives until the program ends, and the
// reference handed out stays valid.
const std::vector<PhaseCase>& Cases() {
  // Limits are held from both sides where possible: a last punch key of 0.75 must play while 0.5
  // is refused, and speeds of 1 and 50 must play while 0 and 1e30 are refused. Expected texts are
  // matched as beginnings, so their ends matter: the space after "reaches 0 " keeps a message that
  // says 0.5 from passing for it. An accepted case leaves its last list empty, which sends it to
  // the bot instead.
  static const std::vector<PhaseCase> cases = {
      // The fight: a robot's speed and the world's pull decide whether a punch can land.
      {"rival robot at 1e30",
       {RivalSpeed("1e30")},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0/objects/rivalRobot/components/0/_maxSpeed: expects a number from 1 to 50"}},
      {"player robot at 1e30",
       {PlayerSpeed("1e30")},
       kLevel2,
       2,
       {"templates/robot.json: /components/2/_maxSpeed: expects a number from 1 to 50"}},
      {"player robot at 0", {PlayerSpeed("0")}, kLevel2, 2, {"templates/robot.json: /components/2/_maxSpeed"}},
      {"both robots at the fastest", {PlayerSpeed("50"), RivalSpeed("50")}, kLevel2, 2, {}},
      {"both robots at the slowest", {PlayerSpeed("1"), RivalSpeed("1")}, kLevel2, 2, {}},
      {"a punch that swings no arm",
       {{"templates/robot.json", "{\"time\": 1, \"value\": 1, \"in\": 2.4}", "{\"time\": 1, \"value\": 0}"},
        {"templates/robot.json", "{\"time\": 0.5, \"value\": 0.18, \"in\": 0.8, \"out\": 0.8},", ""}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: RobotController._armCurve (from templates/level.json: "
        "/children/8/children/1/components/0): reaches 0 "}},
      {"a punch that swings half way",
       {{"templates/robot.json", "\"value\": 1, \"in\": 2.4}", "\"value\": 0.5, \"in\": 2.4}"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0/objects/rivalRobot/components/0/_armCurve: reaches 0.5 "}},
      {"a punch that swings the least it may",
       {{"templates/robot.json", "\"value\": 1, \"in\": 2.4}", "\"value\": 0.75, \"in\": 2.4}"}},
       kLevel2,
       2,
       {}},
      {"a punch curve's key at 1e30",
       {{"templates/robot.json", "\"value\": 0.18,", "\"value\": 1e30,"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: RobotController._armCurve (from templates/level.json: "
        "/children/8/children/1/components/0): has a key past 2"}},
      {"a robot with a joint listed twice",
       {{"templates/robot.json", "[\"arm0\", \"arm1\", \"leg0\"", "[\"arm0\", \"arm0\", \"leg0\""}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: RobotController._joints[1] (from templates/level.json: "
        "/children/8/children/1/components/0): joint arm1 'Arm0Joint' is listed twice"}},
      {"a robot of mass 1e30",
       {{"templates/robot.json", "\"_mass\": 2,", "\"_mass\": 1e30,"}},
       kLevel2,
       2,
       {kL2PlayerRobot + "RigidBody._mass", "templates/robot.json: /components/0/_mass"}},
      {"a robot of drag 1e30",
       {{"templates/robot.json", "\"_drag\": 3,", "\"_drag\": 1e30,"}},
       kLevel2,
       2,
       {kL2PlayerRobot + "RigidBody._drag", "templates/robot.json: /components/0/_drag"}},
      {"a robot 10000 wide",
       {{"templates/robot.json", "\"_radius\": 0.9", "\"_radius\": 10000"}},
       kLevel2,
       2,
       {kL2PlayerRobot + "CapsuleCollider._radius", "templates/robot.json: /components/1/_radius"}},
      {"a robot 10000 tall",
       {{"templates/robot.json", "\"_height\": 2.6", "\"_height\": 10000"}},
       kLevel2,
       2,
       {kL2PlayerRobot + "CapsuleCollider._height", "templates/robot.json: /components/1/_height"}},
      {"a robot 2 tall",
       {{"templates/robot.json", "\"_height\": 2.6", "\"_height\": 2"}},
       kLevel2,
       2,
       {kL2PlayerRobot + "CapsuleCollider._height"}},
      {"a robot at the heaviest and stiffest it may be",
       {{"templates/robot.json", "\"_mass\": 2,", "\"_mass\": 20,"},
        {"templates/robot.json", "\"_drag\": 3,", "\"_drag\": 15,"}},
       kLevel2,
       2,
       {}},
      {"a robot at the narrowest and tallest it may be",
       {{"templates/robot.json", "\"_radius\": 0.9, \"_height\": 2.6", "\"_radius\": 0.5, \"_height\": 8"}},
       kLevel2,
       2,
       {}},
      {"gravity of 1e30", {Gravity("[0, -1e30, 0]")}, kLevel2, 2, {kL2Gravity, kGravityRange}},
      {"gravity upwards", {Gravity("[0, 9.81, 0]")}, kLevel2, 2, {kL2Gravity, kGravityRange}},
      {"gravity sideways", {Gravity("[20, -9.81, 0]")}, kLevel2, 2, {kL2Gravity, kGravityRange}},
      {"gravity at its heaviest, a little aslant", {Gravity("[1, -50, 1]")}, kLevel2, 2, {}},
      {"gravity at its lightest", {Gravity("[-1, -1, -1]")}, kLevel2, 2, {}},
      {"battle camera without robots",
       {{kLevelTemplate, "\"_robots\": [\"playerRobot\", \"rivalRobot\"]", "\"_robots\": []"}},
       kLevel2,
       2,
       {kL2BattleCamera + " (from"}},
      {"battle camera with the robots swapped",
       {{kLevelTemplate, "\"_robots\": [\"playerRobot\", \"rivalRobot\"]",
         "\"_robots\": [\"rivalRobot\", \"playerRobot\"]"}},
       kLevel2,
       2,
       {kL2BattleCamera + "[0]"}},
      // The board: every joint and every delivered part must be on the screen the camera shows.
      {"board camera on the board", {BoardCamera("[0, 0, 0]", "[60.5, 0, 0]")}, kLevel2, 2, {kL2BoardCamera}},
      {"board camera looking up", {BoardCamera("[0, 4.5, -1.0]", "[-60.5, 0, 0]")}, kLevel2, 2, {kL2BoardCamera}},
      {"board camera past the rays' reach",
       {BoardCamera("[0, 40, 0]", "[90, 0, 0]")},
       kLevel2,
       2,
       {"templates/level.json: /children/9/components/1/_offsetFromConstructor/1: expects a number from -10 to 10"}},
      {"board camera on the tutorial's board",
       {BoardCamera("[0, 0, 0]", "[60.5, 0, 0]")},
       kTutorial,
       1,
       {"scenes/level01.json: /objects/0: ConstructorCamera._offsetFromConstructor"}},
      {"board camera higher and steeper", {BoardCamera("[0, 6, -1.5]", "[70, 0, 0]")}, kLevel2, 2, {}},
      // The results: the rows and the header are filled in as the screen grows in.
      {"results row without its back",
       {{"templates/ui/results_row.json", "\"_itemBack\": \"row\", ", ""}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: required, empty: _itemBack of LeaderbordItem"}},
      {"results row without its portrait",
       {{"templates/ui/results_row.json", "\"_portrait\": \"rowPortrait\", ", ""}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: required, empty: _portrait of LeaderbordItem"}},
      {"results without a header",
       {{"templates/ui/results.json", "\"_headerText\": \"header\"", "\"_headerText\": null"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: required, empty: _headerText of LeaderboardController"}},
      {"results button switched off",
       {{"templates/ui/results.json", "{\"type\": \"Button\", \"_onClick\"",
         "{\"type\": \"Button\", \"enabled\": false, \"_onClick\""}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: Button (from "}},
      {"results button of no size",
       {{"templates/ui/results.json", "\"_pivot\": [0.5, 0.5], \"_size\": [640, 180]}",
         "\"_pivot\": [0.5, 0.5], \"_size\": [0, 0]}"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: UiRect._size (from templates/ui/results.json: /children/2/components/0): is "
        "0 by 0"}},
      {"results button far below the screen",
       {{"templates/ui/results.json", "\"transform\": {\"position\": [0, 150, 0]},",
         "\"transform\": {\"position\": [0, -5000, 0]},"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: LeaderboardController._continueButton (from templates/ui/results.json: "
        "/components/2): at 540x960 the button 'ContinueButton' reaches past"}},
      // What the phases reach without asking must be filled in the level.
      {"level without its stick",
       {{kLevelTemplate, "\"_joy\": \"joystick\"", "\"_joy\": null"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: required, empty: _joy of GameController"}},
      {"battle without its knock-out banner",
       {{"templates/ui/battle_hud.json", "\"_koImage\": \"koBanner\"", "\"_koImage\": null"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0: required, empty: _koImage of BattleUIController"}},
      // The boot scene opens the stored level, and only it does.
      {"boot scene listed again as level 2",
       {{"build.json", "\"scenes/level02.json\"", "\"scenes/boot.json\""}},
       kLevel2,
       2,
       {"build.json: /scenes/2: 'scenes/boot.json' is the boot scene (entry 0) again"}},
      {"boot scene without its loader",
       {{"scenes/boot.json", "\"type\": \"Loader\"", "\"type\": \"Analytics\""}},
       "scenes/boot.json",
       2,
       {"scenes/boot.json: /objects: build index 0 is the boot scene and holds no Loader"}},
      {"boot scene's loader asleep",
       {{"scenes/boot.json", "\"name\": \"Loader\",", "\"name\": \"Loader\", \"active\": false,"}},
       "scenes/boot.json",
       2,
       {"scenes/boot.json: /objects/0/components/0: the boot scene's Loader must be live from load"}},
      {"level 2 holding a loader",
       {{kLevel2, "\"objects\": [", "\"objects\": [{\"name\": \"Boot\", \"components\": [{\"type\": \"Loader\"}]},"}},
       kLevel2,
       2,
       {"scenes/level02.json: /objects/0/components/0: build index 2 is a level and holds a Loader"}},
  };
  return cases;
}

}  // namespace

// Each broken copy is refused with its file and JSON path, or plays to its end through the bot.
TEST(PhaseCasesTest, EachBrokenCopyIsRefusedWhereItIsBrokenOrPlaysToItsEnd) {
  eng::ComponentRegistry registry;
  // The registry has to be filled before the first validation, which looks up the component types
  // through it. It is shared by the whole loop.
  game::RegisterAllComponents(registry);
  for (const PhaseCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new copy for each case keeps one case's edits from reaching the next.
    BrokenCopy copy = BrokenCopy::OfShippedAssets();
    // A fatal failure inside Apply only returns from Apply. The macro ends the test as well, so a
    // copy whose edits did not go in is never judged as if it were broken.
    ASSERT_NO_FATAL_FAILURE(copy.Apply(c.edits));
    // build.json is checked in each case because one of them breaks the scene list itself. The
    // checks from build_rules are passed in beside the registry and add the game's own rules to
    // the engine's.
    const std::vector<std::string> messages =
        eng::ValidateData(copy.root(), {"build.json", c.scene}, registry, game::build_rules::DataChecks());
    // Joined one message to a line, only for the failure texts below, so that a failing case shows
    // what the validator did say.
    std::string all;
    for (const std::string& m : messages) all += "\n  " + m;
    if (c.refusedAt.empty()) {
      // A single message is enough to fail an accepted case. This is an ASSERT, so the test ends
      // here without playing the refused copy, and the cases after it are not run.
      ASSERT_TRUE(messages.empty()) << "a copy a level may be is refused:" << all;
      const Played played = PlayToEnd(copy.root(), c.level);
      // A level that hangs shows up here as a run that stopped without ending. The phase and the
      // frame count tell where it got stuck, and loadError tells whether the scene loaded at all.
      EXPECT_TRUE(played.ended) << "still in " << played.phase << " after " << played.frames << " frames "
                                << played.loadError;
      // Reaching the end is not enough: a level that ends but logs an error on the way still
      // fails.
      EXPECT_EQ(played.errorsLogged, 0) << played.firstError;
      // The check below calls front() on the list of places, which is undefined for an empty
      // vector, so an accepted case must not fall through to it.
      continue;
    }
    bool told = false;
    // Calling rfind with position 0 can only match at the start, so the comparison asks whether
    // the message begins with the place. Further messages about other places do not fail the case,
    // since one broken value may be reported more than once.
    for (const std::string& m : messages)
      for (const std::string& where : c.refusedAt) told = told || m.rfind(where, 0) == 0;
    // Only the first listed place is printed, although a match on another one would have passed
    // too. As an EXPECT it lets the remaining cases run.
    EXPECT_TRUE(told) << "wanted a message beginning " << c.refusedAt.front() << ", got:" << all;
  }
}
