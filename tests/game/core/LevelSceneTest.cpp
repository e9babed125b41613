/*
 * Boots the shipped scenes through a GameFixture until level 1 is open, then makes the first state
 * change and checks the start screen, the game state and the analytics event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "game/core/GameController.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

// The shipped boot and level files, played headless from a fresh install.
TEST(LevelSceneTest, TheBootOpensLevelOneWhoseFirstMoveReportsTheLevelStart) {
  testcommon::GameFixture fixture;
  Engine& engine = fixture.engine();
  ASSERT_TRUE(engine.LoadScene(0));
  // Ninety frames make 1.5 s, which outlasts the one-second wait of the boot scene with room to
  // spare.
  for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(engine.scene().name(), "level01");
  EXPECT_EQ(fixture.StoredGlobal(), 1);
  EXPECT_EQ(fixture.StoredCurrent(), 1);

  GameController* gc = GameController::Instance(engine);
  ASSERT_NE(gc, nullptr);
  SceneObject* start = engine.scene().FindObject("StartScreen");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->activeSelf());
  // Leaving the start state does three things at once: the game runs, the start screen is hidden
  // and the level start is reported.
  gc->NextGameState();
  EXPECT_EQ(gc->CurrentGameState(), GameController::GameState::RunningState);
  EXPECT_FALSE(start->activeSelf());
  EXPECT_EQ(testcommon::AnalyticsEvents(fixture.dataDir()), std::vector<std::string>{"level:1:start"});
}
