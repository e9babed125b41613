/*
 * Checks the number ranges of the battle's hit points and the pause menu's fields on level two.
 * Each row edits the shipped text, and ExpectBrokenCopy then wants either a refusal that begins
 * with the given message or, for an empty one, a level that plays to its end. The rows are
 * separate parameterized tests, so one failing row does not keep the others from running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/PlayToEnd.h"

using namespace brokencopy;

namespace {
const char* const kHud = "templates/ui/battle_hud.json";
const char* const kPause = "templates/ui/pause.json";
// The first number of each pair is the player's and the second the rival's. This text and kOffset
// must match the shipped files to the space, so a change to those numbers there has to be made
// here too.
const char* const kHitPoints = "\"_maxHP\": [8, 10], \"_hp\": [8, 0]";
const char* const kOffset = "\"_resultsOffset\": [48, 70]";

// Level two's own battle, leaving the other levels as shipped.
Edit LevelTwoHitPoints(const std::string& maxHP, const std::string& hp) {
  // The anchor spans two line breaks and their indentation, so reformatting the scene file breaks
  // the match.
  const std::string anchor = "\"id\": \"run\",\n      \"objects\": {\n";
  // The anchor is put back first and the override follows as the first entry of "objects", with a
  // comma to join it to the next one. For "[1, 1]" and "[1, 0]" both sides have a maximum of 1,
  // the player starts at 1 and the rival at 0.
  return {"scenes/level02.json", anchor,
          anchor + "        \"battleHud\": {\"components\": [{\"type\": \"BattleUIController\", \"_maxHP\": " + maxHP +
              ", \"_hp\": " + hp + "}]},\n"};
}

struct NumberCase {
  // These names hold spaces, which GoogleTest does not take in a test name, so the instantiation
  // below passes RowName() to supply the names.
  std::string name;
  std::vector<Edit> edits;
  // A message of --validate, from its start (file, path, what it expects); empty: the copy is
  // accepted and must play to its end.
  std::string refused;
};
// GoogleTest finds this overload through the namespace of NumberCase, so it must stay in the same
// one. Without it a failing row's parameter would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberFieldCasesTest : public ::testing::TestWithParam<NumberCase> {};
}  // namespace

// The hit points of the battle and the pause menu's numbers, each broken the way a slip of the
// keyboard would: refused with file and path, or played by the bot to the level's end.
TEST_P(NumberFieldCasesTest, IsRefusedWithFileAndPathOrPlaysToItsEnd) {
  ExpectBrokenCopy(GetParam().edits, "scenes/level02.json", 2, GetParam().refused);
}

// The accepted rows sit on the limits themselves: maxima of 99 and of 1, a starting value of 0,
// and offsets of -1920 and 1920. If a range is narrowed by one, such a row fails, while the
// refused rows catch a range that is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFieldCasesTest,
    ::testing::Values(
        NumberCase{"a rival of the largest integer",
                   {{kHud, kHitPoints, "\"_maxHP\": [8, 2147483647], \"_hp\": [8, 0]"}},
                   "templates/ui/battle_hud.json: /components/1/_maxHP/1: expects a whole number from 1 to 99, got the "
                   "number 2147483647"},
        NumberCase{"a player past the hit points a fight takes",
                   {{kHud, kHitPoints, "\"_maxHP\": [100, 10], \"_hp\": [8, 0]"}},
                   "templates/ui/battle_hud.json: /components/1/_maxHP/0: expects a whole number from 1 to 99"},
        NumberCase{"a rival below nothing",
                   {{kHud, kHitPoints, "\"_maxHP\": [8, -1], \"_hp\": [8, 0]"}},
                   "templates/ui/battle_hud.json: /components/1/_maxHP/1: expects a whole number from 1 to 99"},
        NumberCase{"the rival's starting hit points below nothing",
                   {{kHud, kHitPoints, "\"_maxHP\": [8, 10], \"_hp\": [8, -1]"}},
                   "templates/ui/battle_hud.json: /components/1/_hp/1: expects a whole number from 0 to 99"},
        NumberCase{"the player's starting hit points of the largest integer",
                   {{kHud, kHitPoints, "\"_maxHP\": [8, 10], \"_hp\": [2147483647, 0]"}},
                   "templates/ui/battle_hud.json: /components/1/_hp/0: expects a whole number from 0 to 99"},
        NumberCase{"hit points written as a fraction",
                   {{kHud, kHitPoints, "\"_maxHP\": [8.5, 10], \"_hp\": [8, 0]"}},
                   "templates/ui/battle_hud.json: /components/1/_maxHP/0: expects a whole number from 1 to 99"},
        NumberCase{"the most hit points a side may have", {LevelTwoHitPoints("[99, 99]", "[99, 0]")}, ""},
        NumberCase{"one hit point a side", {LevelTwoHitPoints("[1, 1]", "[1, 0]")}, ""},
        NumberCase{"the sound button flung off the results",
                   {{kPause, kOffset, "\"_resultsOffset\": [1e30, 70]"}},
                   "templates/ui/pause.json: /components/1/_resultsOffset/0: expects a number from -1920 to 1920"},
        NumberCase{"the sound button at the far edge of the reference canvas",
                   {{kPause, kOffset, "\"_resultsOffset\": [-1920, 1920]"}},
                   ""},
        NumberCase{"the results corner off the screen",
                   {{kPause, "\"_resultsCorner\": [0, 0]", "\"_resultsCorner\": [2, 0]"}},
                   "templates/ui/pause.json: /components/1/_resultsCorner/0: expects a number from 0 to 1"},
        NumberCase{"a pop-in that never ends",
                   {{kPause, kOffset, "\"_resultsOffset\": [48, 70], \"_popInSeconds\": 1e30"}},
                   "templates/ui/pause.json: /components/1/_popInSeconds: expects a number from 0 to 5"}),
    RowName());
