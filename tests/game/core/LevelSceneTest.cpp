#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "game/AllComponents.h"
#include "game/core/GameController.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/common/GameEngine.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

// The shipped boot and level files, played headless from a fresh install.
TEST(LevelSceneTest, TheBootOpensLevelOneWhoseFirstMoveReportsTheLevelStart) {
  Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("sr-level-scene-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetAssetsRoot(SR_SOURCE_ASSETS);
  SetDataDirectory(dir);
  RegisterAllComponents(ComponentRegistry::Global());

  {
    test_support::GameEngine engine;
    engine.SetSceneProvider(MakeSceneProvider(SR_SOURCE_ASSETS));
    ASSERT_TRUE(engine.LoadScene(0));
    for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(engine.scene().name(), "level01");
    EXPECT_EQ(Progress().GetInt("GLOBAL_LEVEL"), 1);
    EXPECT_EQ(Progress().GetInt("CURRENT_LEVEL"), 1);

    GameController* gc = GameController::Instance(engine);
    ASSERT_NE(gc, nullptr);
    SceneObject* start = engine.scene().FindObject("StartScreen");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->activeSelf());
    gc->NextGameState();
    EXPECT_EQ(gc->CurrentGameState(), GameController::GameState::RunningState);
    EXPECT_FALSE(start->activeSelf());
  }

  EXPECT_EQ(testcommon::AnalyticsEvents(dir), std::vector<std::string>{"level:1:start"});
  SetDataDirectory(std::nullopt);
  fs::remove_all(dir);
}
