/*
 * Checks the rules for the HUD's layout by moving one panel or area at a time in a copy of the
 * shipped assets and validating level 2. Each case lists its edits and a piece of every message
 * expected, in the order the messages are reported. The edits touch the shared templates, while
 * the messages are expected under the scene's name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "tests/common/BrokenCopy.h"

using namespace brokencopy;

namespace {

// Level 2 as shipped, its HUD moved about one piece at a time.
const std::string kScene = "scenes/level02.json";
const std::string kLevel = "templates/level.json";
const std::string kPause = "templates/ui/pause.json";

struct HudCase {
  const char* name;
  std::vector<Edit> edits;
  std::vector<std::string> errors;  // each ends so, after the file and path
};
// GoogleTest finds this by its name and prints the case's name in a failure instead of the bytes
// of the struct.
void PrintTo(const HudCase& c, std::ostream* os) { *os << c.name; }

// Registers the components afresh for each case, before validation needs them to read the scene.
class HudLayoutRulesTest : public ::testing::TestWithParam<HudCase> {
 protected:
  void SetUp() override { game::RegisterAllComponents(registry); }
  eng::ComponentRegistry registry;
};

TEST_P(HudLayoutRulesTest, RefusesAHudWhosePanelsCoverEachOtherOrTheTags) {
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  ASSERT_NO_FATAL_FAILURE(copy.Apply(GetParam().edits));
  const std::vector<std::string> got = copy.Validate(registry, kScene);
  std::string all;
  for (const std::string& g : got) all += "\n  " + g;
  // Fatal, because the loop below indexes the expected list by the position in the received one;
  // with unequal counts it could run past the end.
  ASSERT_EQ(got.size(), GetParam().errors.size()) << all;
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the scene's name.
    EXPECT_EQ(got[i].rfind(kScene + ": ", 0), 0u) << got[i];
    // A substring is enough, which keeps the object paths out of the cases. A mismatch prints all
    // the messages, not just this one.
    EXPECT_NE(got[i].find(GetParam().errors[i]), std::string::npos) << all;
  }
}

// Begins with the quote that closes the panel's name: "'LevelLabel" joined to this reads
// 'LevelLabel': a rival's tag would hide it.
const std::string kCover = "': a rival's tag would hide it";

INSTANTIATE_TEST_SUITE_P(
    Cases, HudLayoutRulesTest,
    ::testing::Values(
        HudCase{"TheShippedLevel", {}, {}},
        // Where the sound button sat before: on the tutorial hint's row, clear of level 2's HUD.
        HudCase{"TheSoundButtonOnTheLevelLabel",
                {{kPause, "48,\n          -278,", "48,\n          -180,"}},
                {"at 540x960 the HUD's 'LevelLabel' and 'SoundButton' cover each other"}},
        HudCase{
            "TheRivalsBarPastTheRightEdge",
            {{kLevel, R"("transform": {"position": [-48, -48, 0]},)", R"("transform": {"position": [400, -48, 0]},)"}},
            {"at 540x960 the HUD's 'Team1Bar' reaches past the screen's edge"}},
        HudCase{"TagsAllOverTheScreen",
                {{kLevel, R"("transform": {"position": [0, -207, 0]},)", R"("transform": {"position": [0, 0, 0]},)"},
                 {kLevel, R"("_size": [-96, -510]})", R"("_size": [0, 0]})"}},
                {"the name tags' area 'NameTags' covers the HUD's 'LevelLabel" + kCover,
                 "the name tags' area 'NameTags' covers the HUD's 'Team0Bar" + kCover,
                 "the name tags' area 'NameTags' covers the HUD's 'Team1Bar" + kCover,
                 "the name tags' area 'NameTags' covers the HUD's 'SoundButton" + kCover}},
        HudCase{"TagsPastTheScreen",
                {{kLevel, R"("_size": [-96, -510]})", R"("_size": [200, -510]})"}},
                {"at 540x960 the name tags' area 'NameTags' is not a rect on the screen"}}),
    [](const ::testing::TestParamInfo<HudCase>& info) { return std::string(info.param.name); });

}  // namespace
