/*
 * Runs a fixed table of edits to the shipped assets and expects --validate to refuse each edited
 * copy. Cases() builds the rows, and the one test hands each row to ExpectBrokenCopy with its
 * scene, its level number and the beginning of the message it wants. The rows run in a single
 * loop, so the trace is what ties a failure to its row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/PlayToEnd.h"

using namespace brokencopy;

namespace {

// A broken copy scripts/mutate found that --validate let through and the level then never
// ended (or the game crashed): each is now refused, by the message that says the fix.
struct Case {
  std::string name;
  // Each edit gives a file, the text to find in it and the text put in its place.
  std::vector<Edit> edits;
  std::string scene;
  int level;
  std::string refusal;  // how a message of --validate begins
};

// The component row swaps one Animator entry for 3000 and keeps the entry behind it, which makes
// the 3001 that the message counts. Nothing is put between the copies, so the text must carry its
// own comma. A count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The file a refusal names need not be the file the row edits: the flat runner model is broken in
// runner_model.json but reported at /children/0 of player.json. An edit must also leave readable
// JSON, so NoAssemblyBoard takes out the comma before the ConstructorManager entry together with
// the entry.
std::vector<Case> Cases() {
  return {
      {"ARobotsLegFarOff",
       {{"templates/robot_rival.json", "\"position\": [0.3, 0, -1.4]", "\"position\": [0.3, 2147483647, -1.4]"}},
       "scenes/level02.json",
       2,
       "templates/robot_rival.json: /objects/leg0/transform/position/1: expects a number from -10000 to 10000, got "
       "the number 2147483647"},
      {"ASpawnPointOutOfTheWorld",
       {{"templates/level_two_rivals.json", "[3.5, 0, 6.6]", "[3.5, 0, -1e30]"}},
       "scenes/level05.json",
       5,
       "templates/level_two_rivals.json: /children/0/transform/position/2: expects a number from -10000 to 10000"},
      {"ARobotsColliderCentreFarOff",
       {{"templates/robot.json", "\"_center\": [0, 0, -0.7]", "\"_center\": [0, 0, 1e30]"}},
       "scenes/level02.json",
       2,
       "templates/robot.json: /components/1/_center/2: expects a number from -10000 to 10000"},
      {"ARunnerScaledPastTheLevel",
       {{"templates/player.json", "\"layer\": 10,", "\"layer\": 10, \"transform\": {\"scale\": 1e30},"}},
       "scenes/level02.json",
       2,
       "templates/player.json: /transform/scale: expects a number from 0 to 100"},
      {"AFlatRunnerModel",
       {{"templates/runner_model.json", "\"name\": \"RunnerModel\",",
         "\"name\": \"RunnerModel\", \"transform\": {\"scale\": 0},"}},
       "scenes/level02.json",
       2,
       "templates/player.json: /children/0: 'Model' has a scale of 0"},
      {"AFlatRivalRobot",
       {{"templates/robot_rival.json", "\"name\": \"RivalRobot\",",
         "\"name\": \"RivalRobot\", \"transform\": {\"scale\": 0},"}},
       "scenes/level02.json",
       2,
       "scenes/level02.json: /objects/0/objects/rivalRobot: 'RivalRobot' has a scale of 0"},
      {"ThousandsOfComponentsOnTheRunnerModel",
       {{"templates/runner_model.json", "[{\"type\": \"Animator\"},",
         "[" + Repeated("{\"type\": \"Animator\"},", 3000)}},
       "scenes/level02.json",
       2,
       "templates/runner_model.json: /components: holds 3001 components, an object takes at most 32"},
      {"TheBattleLeftAtTheRunsOrigin",
       {{"templates/level.json", "\"transform\": {\"position\": [0, 0, 200]},", ""}},
       "scenes/level02.json",
       2,
       "scenes/level02.json: /objects/0/objects/runArena~1floor: BoxCollider (from templates/arena.json: "
       "/children/1/components/2): 'Floor' (x -5.5 to 5.5, z -12.5 to 11.5) stands in the battle ring"},
      {"NoAssemblyBoard",
       {{"templates/base_player.json",
         "},\n    {\"type\": \"ConstructorManager\", \"_joints\": [\"boardArm0\", \"boardArm1\", \"boardLeg0\", "
         "\"boardLeg1\", \"boardHead\"]}",
         "}"}},
       "scenes/level02.json",
       2,
       "scenes/level02.json: /objects/0: GameController (from templates/level.json: /components/0): the level has no "
       "ConstructorManager"},
  };
}

TEST(MutationCasesTest, EachIsRefusedWithTheFileAndPathThatSayTheFix) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // An empty refusal would mean a copy that must be accepted and played, so a row without its
    // message stops the test here.
    ASSERT_FALSE(c.refusal.empty());
    ExpectBrokenCopy(c.edits, c.scene, c.level, c.refusal);
  }
}

}  // namespace
