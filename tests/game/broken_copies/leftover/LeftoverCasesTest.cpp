// Copies of the shipped assets broken where a mutation run still found a level that hung
// --validate or never ended: each is refused by --validate with the file and JSON path that
// hold the fault, or is accepted and plays to its end with the bot.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/GameController.h"
#include "tests/common/PlayToEnd.h"

using namespace brokencopy;

namespace {

const std::string kLevel2 = "scenes/level02.json";
const std::string kLevel8 = "scenes/level08.json";
const std::string kPlayer = "templates/player.json";
const std::string kLevel = "templates/level.json";

// The whole file again with one list (at a JSON pointer) made `times` as long.
Edit Repeated(const std::string& file, const std::string& pointer, int times) {
  nlohmann::json doc = nlohmann::json::parse(BrokenCopy::ShippedText(file), nullptr, true, /*ignore_comments=*/true);
  nlohmann::json& list = doc[nlohmann::json::json_pointer(pointer)];
  const nlohmann::json one = list;
  for (int i = 1; i < times; ++i)
    for (const nlohmann::json& item : one) list.push_back(item);
  return {file, "", doc.dump()};
}

const std::string kRival =
    R"({"template": "templates/robot_rival.json", "id": "rivalRobot", "transform": {"position": [3, 2.03, 0]}})";
Edit Rival(const std::string& transform) {
  return {kLevel, kRival, R"({"template": "templates/robot_rival.json", "id": "rivalRobot")" + transform + "}"};
}
const std::string kRivalAt2 = kLevel2 + ": /objects/0/objects/rivalRobot/components/0: ";

using LeftoverCase = CopyCase;
class LeftoverCasesTest : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverCasesTest, IsRefusedWithFileAndPathOrPlaysToItsEnd) {
  const LeftoverCase& c = GetParam();
  const auto start = std::chrono::steady_clock::now();
  ExpectBrokenCopy(c.edits, c.scene, c.level, c.refusedWith);
  // A list ten thousand long is refused as it is read, not after the checks have run over it.
  if (!c.refusedWith.empty()) {
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

const LeftoverCase kCases[] = {
    // Lists copied ten thousand times: children of one object, then objects of a whole file.
    LeftoverCase{"TenThousandRingDresses",
                 {Repeated(kLevel8, "/objects/0/objects/ring/children", 10000)},
                 kLevel8,
                 8,
                 kLevel8 + ": /objects/0/objects/ring/children: holds 10000 children, an object takes at most 256"},
    LeftoverCase{"TenThousandPlayerModels",
                 {Repeated(kPlayer, "/children", 10000)},
                 kLevel2,
                 2,
                 kPlayer + ": /children: holds 10000 children, an object takes at most 256"},
    LeftoverCase{"RingDressesPastTheObjectLimit",
                 {Repeated(kLevel8, "/objects/0/objects/ring/children", 250)},
                 kLevel8,
                 8,
                 kLevel8 + ": /objects/0/objects/ring/children/15: here the file passes 2048 objects"},
    LeftoverCase{"PlayerModelsPastTheObjectLimit",
                 {Repeated(kPlayer, "/children", 250)},
                 kLevel2,
                 2,
                 kPlayer + ": /children/102: here the file passes 2048 objects"},
    // Where the rival stands when the fight starts.
    LeftoverCase{"TheRivalAtTheBattlesOrigin",
                 {Rival("")},
                 kLevel2,
                 2,
                 kRivalAt2 + "the rival's robot (at x 0, y 0, z 200) stands 0 above the ring's floor"},
    LeftoverCase{"TheRivalSetIntoTheFloor",
                 {Rival(R"(, "transform": {"position": [3, 0.3, 0]})")},
                 kLevel2,
                 2,
                 kRivalAt2 + "the rival's robot (at x 3, y 0.3, z 200) stands 0.3 above the ring's floor"},
    LeftoverCase{"TheRivalOffTheRing",
                 {Rival(R"(, "transform": {"position": [9, 2.03, 0]})")},
                 kLevel2,
                 2,
                 kRivalAt2 + "the rival's robot (at x 9, y 2.03, z 200) stands over no floor of the ring"},
    LeftoverCase{"TheRivalOffThePlayersLine",
                 {Rival(R"(, "transform": {"position": [3, 2.03, 2]})")},
                 kLevel2,
                 2,
                 kRivalAt2 + "the robots stand 2 apart across the ring"},
    LeftoverCase{"TheRivalInsideThePlayer",
                 {Rival(R"(, "transform": {"position": [-2.5, 2.03, 0]})")},
                 kLevel2,
                 2,
                 kRivalAt2 + "the robots stand 0.5 apart along the ring"},
    LeftoverCase{"TheRivalTurnedAcrossTheRing",
                 {Rival(R"(, "transform": {"position": [3, 2.03, 0], "rotation": [0, 90, 0]})")},
                 kLevel2,
                 2,
                 kRivalAt2 + "the rival's robot is turned 90 degrees off the ring's length"},
    // Placements at the edges of what the fight starts from.
    LeftoverCase{"TheRivalAtTheRingsEnd", {Rival(R"(, "transform": {"position": [7.5, 2.03, 0]})")}, kLevel2, 2, ""},
    LeftoverCase{"TheRivalTurnedRound",
                 {Rival(R"(, "transform": {"position": [3, 2.03, 0], "rotation": [0, 180, 0]})")},
                 kLevel2,
                 2,
                 ""},
    LeftoverCase{"TheRivalDroppedIn", {Rival(R"(, "transform": {"position": [3, 20, 0]})")}, kLevel2, 2, ""},
    LeftoverCase{
        "TheRivalJustClearOfThePlayer", {Rival(R"(, "transform": {"position": [-1, 0.5, 0]})")}, kLevel2, 2, ""}};

INSTANTIATE_TEST_SUITE_P(Cases, LeftoverCasesTest, ::testing::ValuesIn(kCases), CaseName);

// --validate refuses these buttons (and a load refuses one of no size); the bot must not get
// past them either, or a level it "finishes" proves nothing a player could do.
TEST(ResultsBot, TapsOnlyAContinueButtonAFingerCanPress) {
  const std::string file = "templates/ui/results.json";
  const struct {
    const char* name;
    Edit edit;
  } cases[] = {
      {"no scale", {file, R"("position": [0, 150, 0])", R"("position": [0, 150, 0], "scale": 0)"}},
      {"5000 below the screen", {file, R"("position": [0, 150, 0])", R"("position": [0, -5000, 0])"}},
  };
  for (const auto& c : cases) {
    BrokenCopy copy = BrokenCopy::OfShippedAssets();
    ASSERT_NO_FATAL_FAILURE(copy.Apply({c.edit}));
    const Played played = PlayToEnd(copy.root(), 2, 60 * 60 * 2);
    EXPECT_FALSE(played.ended) << "the bot pressed a Continue button with " << c.name;
    EXPECT_EQ(played.loadError, "") << c.name;
    EXPECT_EQ(played.phase,
              game::GameController::PhaseName(static_cast<int>(game::GameController::GameState::Endgame) + 1))
        << c.name;
  }
}

}  // namespace
