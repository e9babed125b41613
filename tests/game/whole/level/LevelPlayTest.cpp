#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "game/autoplay/Autoplay.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameController.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
using testcommon::AnalyticsEvents;
namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameBudget = 60 * 60 * 5;  // five minutes of play
constexpr int kResults = 5;                // the counter past the battle

int Phase(eng::Engine& engine) {
  const GameController* gc = GameController::Instance(engine);
  return gc ? static_cast<int>(gc->CurrentGameState()) : -1;
}

struct Outcome {
  std::string sceneAfter;
  bool won = false;
  int globalLevel = 0, currentLevel = 0;
  std::vector<std::string> events;
};

// Boots the shipped game with `storedLevel` as the level number and level 2 up next, lets
// the bot play through the injected pointer only, from the first push on the stick to the
// results' button, and reports what the button loaded.
Outcome PlayLevelTwo(int storedLevel) {
  testcommon::GameFixture fixture;
  fixture.StoreLevel(storedLevel, 2);

  Outcome out;
  {
    Engine& engine = fixture.engine();
    engine.SeedRandom(3);
    Autoplay::Begin(engine);
    EXPECT_TRUE(engine.LoadScene(0));
    int frame = 0;
    for (; frame < kFrameBudget && Phase(engine) != kResults; ++frame) engine.Frame(kFrame);
    EXPECT_EQ(engine.scene().name(), "level02");
    EXPECT_EQ(Phase(engine), kResults) << "still in " << GameController::PhaseName(Phase(engine)) << " after " << frame
                                       << " frames";
    if (Phase(engine) != kResults) return out;
    out.won = BattleUIController::Require(engine).IsWin();
    // The button loads a scene; the new level's controller starts at the first phase.
    for (; frame < kFrameBudget && Phase(engine) == kResults; ++frame) engine.Frame(kFrame);
    out.sceneAfter = engine.scene().name();
    out.globalLevel = fixture.StoredGlobal();
    out.currentLevel = fixture.StoredCurrent();
  }
  out.events = AnalyticsEvents(fixture.dataDir());
  return out;
}
}  // namespace

TEST(LevelPlayTest, AWonLevelTwoContinuesToLevelThreeWithBothStoredNumbersAdvanced) {
  const Outcome out = PlayLevelTwo(2);
  ASSERT_TRUE(out.won) << "the bot walks up and taps: level 2 is one it wins";
  EXPECT_EQ(out.sceneAfter, "level03");
  EXPECT_EQ(out.globalLevel, 3);
  EXPECT_EQ(out.currentLevel, 3);
  EXPECT_EQ(out.events, (std::vector<std::string>{"level:2:start", "level:2:complete"}));
}

// A rival grown far past what steady taps wear down wins; "Try Again" plays level 2 again.
TEST(LevelPlayTest, ALostLevelReloadsTheSameSceneAndKeepsTheStoredNumbers) {
  const Outcome out = PlayLevelTwo(400);
  ASSERT_FALSE(out.won);
  EXPECT_EQ(out.sceneAfter, "level02");
  EXPECT_EQ(out.globalLevel, 400);
  EXPECT_EQ(out.currentLevel, 2);
  EXPECT_EQ(out.events, (std::vector<std::string>{"level:400:start", "level:400:fail"}));
}
