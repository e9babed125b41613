// The shipped tutorial played headless by the bot, through the injected finger only: its run
// ends after the deliveries the parts at home leave to make, the controller and its pointers
// go with the last tutorial part, and the level plays on to its results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LiveRegistry.h"
#include "engine/data/DataLoader.h"
#include "game/autoplay/Autoplay.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameController.h"
#include "game/run/PartsCollector.h"
#include "game/run/TutorialController.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Three minutes of game time: 60 * 60 * 3 = 10800 frames. The test's three loops share one frame
// counter, so this bounds the whole play and not each phase.
constexpr int kFrameBudget = 60 * 60 * 3;
constexpr int kResults = 5;
using GS = GameController::GameState;

// Gives -1 when no GameController exists, so the loops can poll the phase without a null check.
int Phase(eng::Engine& engine) {
  const GameController* gc = GameController::Instance(engine);
  return gc ? static_cast<int>(gc->CurrentGameState()) : -1;
}

// Team 0 is the player's. Gives null when no live collector has that team, so callers test the
// result before they use it.
PartsCollector* PlayersBase(eng::Engine& engine) {
  PartsCollector* found = nullptr;
  ForEachLive<PartsCollector>(engine, [&](PartsCollector& b) {
    if (b.GetTeamIndex() == 0) found = &b;
  });
  return found;
}
}  // namespace

TEST(TutorialLevelPlayTest, TheBotBringsTheRestHomeThePointersGoAndTheLevelPlaysToItsResults) {
  testcommon::GameFixture fixture;
  {
    Engine& engine = fixture.engine();
    // A fixed seed makes the engine's random choices repeat from one test run to the next.
    engine.SeedRandom(1);
    Autoplay::Begin(engine);
    ASSERT_TRUE(engine.LoadScene(1));
    int frame = 0;
    for (; frame < kFrameBudget && Phase(engine) != static_cast<int>(GS::RunningState); ++frame) engine.Frame(kFrame);
    ASSERT_EQ(engine.scene().name(), "level01");
    ASSERT_TRUE(GameController::Require(engine).IsTutorial);
    ASSERT_NE(PlayersBase(engine), nullptr);
    const int home = PlayersBase(engine)->GetCollectedPartsCount();
    ASSERT_GE(home, 1) << "the tutorial starts with parts at home";
    ASSERT_NE(TutorialController::Instance(engine), nullptr);
    // One entry per delivery still to make: with 2 parts at home and 5 needed, the list holds 3.
    EXPECT_EQ(static_cast<int>(TutorialController::Instance(engine)->Parts().size()),
              PartsCollector::kPartsToWin - home);

    // Each delivery takes one entry away, and the one that empties the list ends the run too.
    int deliveries = 0, seen = home;
    // Goes on from the frames already spent. If the wait above used up the budget, this loop does
    // not run at all.
    for (; frame < kFrameBudget && Phase(engine) == static_cast<int>(GS::RunningState); ++frame) {
      engine.Frame(kFrame);
      // With the base gone the last count stands, so that frame adds 0 to the deliveries.
      const int now = PlayersBase(engine) ? PlayersBase(engine)->GetCollectedPartsCount() : seen;
      deliveries += now - seen;
      seen = now;
      // The controller is checked only while it exists, because the last delivery takes it away in
      // the middle of this loop.
      if (TutorialController* t = TutorialController::Instance(engine)) {
        EXPECT_EQ(static_cast<int>(t->Parts().size()), PartsCollector::kPartsToWin - now);
      }
    }
    ASSERT_EQ(Phase(engine), static_cast<int>(GS::BuildingState)) << "the run did not end in " << frame << " frames";
    // The per-frame differences add up to the last count less home, so this holds only if the base
    // ended on exactly kPartsToWin.
    EXPECT_EQ(deliveries, PartsCollector::kPartsToWin - home);
    EXPECT_EQ(TutorialController::Instance(engine), nullptr);
    // Instance must have let go of the controller, and a search of the live components must not
    // find one either.
    EXPECT_EQ(FindFirst<TutorialController>(engine), nullptr);
    for (const char* pointer : {"Pointer0", "Pointer1"})
      EXPECT_EQ(engine.scene().FindObject(pointer, true), nullptr) << pointer << " stayed behind";

    for (; frame < kFrameBudget && Phase(engine) != kResults; ++frame) engine.Frame(kFrame);
    ASSERT_EQ(Phase(engine), kResults) << "still in " << GameController::PhaseName(Phase(engine)) << " after " << frame
                                       << " frames";
    EXPECT_TRUE(BattleUIController::Require(engine).IsWin()) << "the rival cannot hurt the player here";
  }
}
