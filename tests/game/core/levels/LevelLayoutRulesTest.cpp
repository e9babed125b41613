/*
 * Checks the layout rules of a level by swapping one piece of text in a copy of the level 4 scene,
 * loading it and matching the errors. The rules cover the wait between traffic waves, and
 * obstacles that stand on a spawn point, a rival base or a field part. Cases with no expected
 * error mark where a rule stops applying.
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

// Level 4 as shipped, broken one way at a time: one lane with [3.5, 6] s waves, five blocks,
// the last at (4.3, -8.6), a field grid of spacing [1.1, 1.4].
const std::string kScene = "scenes/level04.json";
const std::string kTraffic = kScene + ": /objects/0/objects/traffic/components/0/_waveDelay: ";
const std::string kTrafficWait = kScene + ": /objects/0/objects/traffic/components/0/_waveDelay/0: ";
// The path ends in child 4, counted from zero, which is the fifth and last block that the cases
// move.
const std::string kBlock = kScene +
                           ": /objects/0/children/1/children/4: NavObstacle (from templates/obstacles/block.json: "
                           "/components/1): the obstacle 'Block' covers ";
const std::string kLastBlockAt = R"([4.3, 0, -8.6])";

struct LayoutCase {
  const char* name;
  std::string from, to;
  std::vector<std::string> errors;  // each begins so
};
// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LevelLayoutRulesTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override { game::RegisterAllComponents(registry); }
  eng::ComponentRegistry registry;
};

TEST_P(LevelLayoutRulesTest, RefusesTheBrokenLevelNamingFileAndPath) {
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  // An empty search text marks the unedited level, so no edit is applied.
  if (!GetParam().from.empty()) {
    ASSERT_NO_FATAL_FAILURE(copy.Apply({kScene, GetParam().from, GetParam().to}));
  }
  ExpectMessages(copy.Load(registry, kScene), GetParam().errors);
}

// Equal waits such as [4, 4] pass, while a minimum above the maximum does not. Field part 4 lies
// at x 2.2, two steps of 1.1: a block at (2.5, -0.4) covers it, but one at (2.2, 1.15) is clear.
// The hidden block is moved onto the spawn point at z -8 and still raises nothing, because it is
// inactive.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLayoutRulesTest,
    ::testing::Values(
        LayoutCase{"TheShippedLevel", "", "", {}},
        LayoutCase{"WavesWithNoWait",
                   "[3.5, 6]",
                   "[0, 6]",
                   {kTrafficWait + "expects a number from 1 to 600, got the number 0"}},
        LayoutCase{
            "WavesWaitingLessThanNothing", "[3.5, 6]", "[-1, 6]", {kTrafficWait + "expects a number from 1 to 600"}},
        LayoutCase{"WavesWithMinAboveMax",
                   "[3.5, 6]",
                   "[6, 3.5]",
                   {kTraffic + "the shortest wait 6 s is longer than the longest 3.5 s"}},
        LayoutCase{"WavesAtOneFixedWaitAreFine", "[3.5, 6]", "[4, 4]", {}},
        LayoutCase{"ABlockOnThePlayersSpawnPoint",
                   kLastBlockAt,
                   "[0.3, 0, -8.2]",
                   {kBlock + "the spawn point 'Spawn0' of team 0 at (x 0, z -8)"}},
        LayoutCase{
            "ABlockOnARivalBase", kLastBlockAt, "[-3.5, 0, 10.2]", {kBlock + "the base of team 1 at (x -3.5, z 9.3)"}},
        LayoutCase{"ABlockOnAFieldPart",
                   kLastBlockAt,
                   "[2.5, 0, -0.4]",
                   {kBlock + "field part 4 (PartsSpawner _positionScale [1.1, 1.4]) at (x 2.2, z 0)"}},
        LayoutCase{"ABlockJustClearOfAFieldPart", kLastBlockAt, "[2.2, 0, 1.15]", {}},
        LayoutCase{"AHiddenBlockCoversNothing",
                   R"("transform": {"position": [4.3, 0, -8.6])",
                   R"("active": false, "transform": {"position": [0, 0, -8])",
                   {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
