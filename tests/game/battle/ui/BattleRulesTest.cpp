/*
 * Checks the battle's scene rules against copies of the shipped assets, each broken by small text
 * edits in the level, hud or results template. Validation starts from the level two scene with the
 * full set of game components registered, so the unedited copy has to give no message at all, and
 * a broken one exactly the number its case states. The edits match the templates' text literally,
 * so a change of layout or values in those assets has to be carried over to the cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "tests/common/BrokenCopy.h"

using namespace brokencopy;

namespace {

struct RuleCase {
  const char* name;
  // Each edit names its file, the text to find and the text to put there; a case may need several,
  // as when a panel is pointed at an id that a second edit adds.
  std::vector<Edit> edits;
  // Searched for anywhere in the first message, so a distinctive piece of the wording is enough.
  std::string error;  // the start of the one message, after the file and path
  std::string at;     // the file and path it names
  // The exact number of messages. Above 1 when one edit breaks several rules or the same fault is
  // reported from several files; only the first message is compared by text.
  std::size_t count = 1;
};
// GoogleTest picks this up by argument type, so a failing case shows its name and not its raw
// bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Each rule refuses a copy of the shipped level two broken in one way, naming file and path.
class BattleRulesTest : public ::testing::TestWithParam<RuleCase> {
 protected:
  void SetUp() override {
    game::RegisterAllComponents(registry);
    // Each test gets a new fixture and with it an unedited copy, so no case sees the edits of
    // another.
    copy.emplace(BrokenCopy::OfShippedAssets());
  }
  // The scene is the entry point whichever template was edited, which is why some cases expect the
  // scene's path in the message and others the template's.
  std::vector<std::string> Validate() { return copy->Validate(registry, "scenes/level02.json"); }

  eng::ComponentRegistry registry;
  std::optional<BrokenCopy> copy;
};

const char* const kLevel = "templates/level.json";
const char* const kHud = "templates/ui/battle_hud.json";
const char* const kResults = "templates/ui/results.json";

}  // namespace

TEST_F(BattleRulesTest, TheShippedLevelPasses) {
  const std::vector<std::string> errors = Validate();
  // The text after the arrows is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A player may start the battle hurt: any 1 <= _hp[0] <= _maxHP[0] is a level's choice.
TEST_F(BattleRulesTest, APlayerStartingBelowFullHealthPasses) {
  // 1 is the lowest health allowed and 7 lies just under the player's maximum of 8. The second
  // number belongs to the rival and stays 0.
  for (const char* hp : {"[1, 0]", "[7, 0]"}) {
    // The edit looks for the shipped [8, 0], which the first round has already replaced, so each
    // round needs a new copy.
    copy.emplace(BrokenCopy::OfShippedAssets());
    ASSERT_NO_FATAL_FAILURE(copy->Apply({{kHud, "\"_hp\": [8, 0]", std::string("\"_hp\": ") + hp}}));
    const std::vector<std::string> errors = Validate();
    EXPECT_TRUE(errors.empty()) << hp << ": " << errors.front();
  }
}

TEST_P(BattleRulesTest, RefusesTheBrokenCopy) {
  // A failed edit has to end the test here, or the assets would be validated without the intended
  // fault.
  ASSERT_NO_FATAL_FAILURE(copy->Apply(GetParam().edits));
  const std::vector<std::string> errors = Validate();
  // Joined into one text so that a failure shows the full list, not just the message being
  // compared.
  std::string all;
  for (const std::string& e : errors) all += "\n  " + e;
  // Has to be fatal and come first: the cases expect at least one message, and errors[0] below
  // would be read from an empty list if there were none.
  ASSERT_EQ(errors.size(), GetParam().count) << all;
  EXPECT_NE(errors[0].find(GetParam().at), std::string::npos) << all;
  EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << all;
}

// Each edit keeps the JSON well formed and the other rules satisfied, or the count would no longer
// match. Removing Row55 therefore takes the comma before it along and leaves 55 rows of the 56
// needed, while the case of a row that is no row swaps in another object, so the number of rows
// still passes and only the missing LeaderbordItem is reported. In the same way a player's health
// of 9 is tried against a maximum of 8, and 0 against the minimum of 1. The names contain spaces,
// so the tests take theirs from RowName.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleRulesTest,
    ::testing::Values(
        RuleCase{"camera list short",
                 {{kLevel,
                   "{\"object\": \"mainCamera\", \"type\": \"ConstructorCamera\"},\n        {\"object\": "
                   "\"mainCamera\", \"type\": \"BattleCamera\"}",
                   "{\"object\": \"mainCamera\", \"type\": \"ConstructorCamera\"}"}},
                 "holds 2 entries, the phases need 3",
                 "_cameraComponents"},
        RuleCase{"camera list out of order",
                 {{kLevel, "{\"object\": \"mainCamera\", \"type\": \"RunningCamera\"}",
                   "{\"object\": \"mainCamera\", \"type\": \"BattleCamera\"}"}},
                 "entry 0 is the RunningCamera of the main camera",
                 "GameController._cameraComponents[0]"},
        RuleCase{"battle camera off the main camera",
                 {{kLevel, "{\"name\": \"RingDoor\", \"components\": [{\"type\": \"RingDoorController\"}]}",
                   "{\"name\": \"RingDoor\", \"components\": [{\"type\": \"RingDoorController\"}, {\"type\": "
                   "\"BattleCamera\", \"enabled\": false, \"_robots\": [\"playerRobot\", \"rivalRobot\"]}]}"}},
                 "BattleCamera sits on 'RingDoor', not on the main camera",
                 "scenes/level02.json"},
        RuleCase{
            "battle camera on at load",
            {{kLevel, "\"type\": \"BattleCamera\",\n          \"enabled\": false,", "\"type\": \"BattleCamera\","}},
            "starts enabled",
            "scenes/level02.json"},
        RuleCase{"a service asleep at load",
                 {{kLevel, "{\"name\": \"RingDoor\", \"components\"",
                   "{\"name\": \"RingDoor\", \"active\": false, \"components\""}},
                 "RingDoorController sits on 'RingDoor', inactive at load",
                 "scenes/level02.json"},
        RuleCase{"the service on its own panel",
                 {{kHud, "\"_hpPanel\": \"hpPanel\"", "\"_hpPanel\": \"hud\""},
                  {kHud, "\"name\": \"BattleHud\",", "\"name\": \"BattleHud\", \"id\": \"hud\","}},
                 "is the object BattleUIController sits on",
                 "_hpPanel",
                 2},  // and the banner is now inside the panel too
        RuleCase{"the banner inside the panel",
                 {{kHud, "\"_koImage\": \"koBanner\"", "\"_koImage\": \"rivalBar\""}},
                 "is inside _hpPanel",
                 "_koImage"},
        RuleCase{"one bar",
                 {{kHud, "\"_hpSliders\": [\"playerBar\", \"rivalBar\"]", "\"_hpSliders\": [\"playerBar\"]"}},
                 "holds 1 bars, needs 2",
                 "_hpSliders"},
        RuleCase{"a rival of no health",
                 {{kHud, "\"_maxHP\": [8, 10]", "\"_maxHP\": [8, 0]"}},
                 "expects a whole number from 1 to 99, got the number 0",
                 "templates/ui/battle_hud.json: /components/1/_maxHP/1",
                 3},  // and the two files that place the template
        RuleCase{"the player above full health",
                 {{kHud, "\"_hp\": [8, 0]", "\"_hp\": [9, 0]"}},
                 "is 9, above _maxHP[0] 8",
                 "_hp[0]"},
        RuleCase{"the player out of health before the fight",
                 {{kHud, "\"_hp\": [8, 0]", "\"_hp\": [0, 0]"}},
                 "is 0: the player starts the battle with at least 1 hit point",
                 "_hp[0]"},
        RuleCase{"the results shown at load",
                 {{kResults, "\"scale\": 0", "\"scale\": 1"}},
                 "which is not at scale 0",
                 "scenes/level02.json"},
        RuleCase{"the results asleep at load",
                 {{kResults, "\"id\": \"results\",", "\"id\": \"results\", \"active\": false,"}},
                 "LeaderboardController sits on 'Results', inactive at load",
                 "scenes/level02.json",
                 2},  // and what fills its rows sleeps with it
        RuleCase{
            "too few rows",
            {{kResults, ",\n            {\"template\": \"templates/ui/results_row.json\", \"name\": \"Row55\"}", ""}},
            "'Rows' holds 55 rows, the screen needs at least 56",
            "scenes/level02.json"},
        RuleCase{"a row that is no row",
                 {{kResults, "{\"template\": \"templates/ui/results_row.json\", \"name\": \"Row55\"}",
                   "{\"name\": \"Spare\"}"}},
                 "row 'Spare' of the leaderboard has no LeaderbordItem",
                 "scenes/level02.json"},
        RuleCase{"nothing fills the rows",
                 {{kResults,
                   ",\n    {\"type\": \"RunOnCreate\", \"_actions\": [{\"target\": \"results\", \"action\": "
                   "\"InitLeaderboardData\"}]}",
                   ""}},
                 "nothing fills the rows",
                 "scenes/level02.json"},
        RuleCase{
            "the button loads nothing",
            {{kLevel, "\"_onClick\": [{\"target\": \"levelManager\", \"action\": \"LoadLevel\"}]", "\"_onClick\": []"}},
            "is not bound to LevelManager.LoadLevel",
            "scenes/level02.json"}),
    brokencopy::RowName());
