#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "game/AllComponents.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "game/run/PartsCollector.h"
#include "tests/common/AnalyticsEvents.h"

using namespace eng;
using namespace game;
using testcommon::AnalyticsEvents;
namespace fs = std::filesystem;

namespace {
constexpr int kFrameBudget = 7200;  // two minutes of play

int PlayerBaseParts() {
  int parts = -1;
  ForEachLive<PartsCollector>([&](PartsCollector& base) {
    if (base.GetTeamIndex() == 0) parts = base.GetCollectedPartsCount();
  });
  return parts;
}
}  // namespace

// The shipped game booted with level 2 up next, played headless by a finger on the stick
// (the bot drags the injected pointer; nothing else touches the game) to the building phase.
TEST(LevelRunTest, AStickRunOfLevelTwoEndsInTheBuildingPhaseWithFivePartsInThePlayersBase) {
  Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("sr-level-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetAssetsRoot(SR_SOURCE_ASSETS);
  SetDataDirectory(dir);
  RegisterAllComponents(ComponentRegistry::Global());
  Random::Seed(1);

  // A player who has won level 1: the boot starts the analytics and opens level 2.
  Progress().SetInt("GLOBAL_LEVEL", 2);
  Progress().SetInt("CURRENT_LEVEL", 2);
  {
    Engine engine;
    engine.SetSceneProvider(MakeSceneProvider(SR_SOURCE_ASSETS));
    Autoplay::Begin(engine);
    ASSERT_TRUE(engine.LoadScene(0));
    const auto building = [] {
      const GameController* gc = GameController::Instance();
      return gc && gc->CurrentGameState() == GameController::GameState::BuildingState;
    };
    int frame = 0;
    for (; frame < kFrameBudget && !building(); ++frame) engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(engine.scene().name(), "level02");
    ASSERT_TRUE(building()) << "still in phase " << GameController::PhaseName(static_cast<int>(
                                   GameController::Require().CurrentGameState()))
                            << " after " << frame << " frames, " << PlayerBaseParts() << " parts home";
    // The fifth delivery ends the run in the frame it lands: nothing more comes after it.
    EXPECT_EQ(PlayerBaseParts(), 5);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(PlayerBaseParts(), 5);
  }
  const std::vector<std::string> events = AnalyticsEvents(dir);
  EXPECT_EQ(events, std::vector<std::string>{"level:2:start"}) << "the first push reported the level start, once";
  SetDataDirectory(std::nullopt);
  fs::remove_all(dir);
}
