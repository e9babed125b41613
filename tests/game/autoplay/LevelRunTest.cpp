#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "game/run/PartsCollector.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
using testcommon::AnalyticsEvents;
namespace fs = std::filesystem;

namespace {
constexpr int kFrameBudget = 7200;  // two minutes of play

int PlayerBaseParts(eng::Engine& engine) {
  int parts = -1;
  ForEachLive<PartsCollector>(engine, [&](PartsCollector& base) {
    if (base.GetTeamIndex() == 0) parts = base.GetCollectedPartsCount();
  });
  return parts;
}

// A quad of this frame's UI centred on the rect's pivot: the rect is on screen.
bool DrawnAtPivot(eng::Engine& engine, const SceneObject& o) {
  const auto layout = UiRect::LayoutOf(o.transform());
  if (!layout || !o.activeInHierarchy()) return false;
  const Vec2 at = layout->ToScreen(Vec2(0.0f));
  const UiBatch& batch = engine.System<eng::UiSystem>().BuildBatch();
  for (std::size_t q = 0; q < batch.quadCount(); ++q) {
    Vec2 centre(0.0f);
    for (int i = 0; i < 4; ++i) centre += batch.vertices()[q * 4 + i].position * 0.25f;
    if (glm::length(centre - at) < 0.5f) return true;
  }
  return false;
}
}  // namespace

// The shipped game booted with level 2 up next, played headless by a finger on the stick
// (the bot drags the injected pointer; nothing else touches the game) to the building phase.
TEST(LevelRunTest, AStickRunOfLevelTwoEndsInTheBuildingPhaseWithFivePartsInThePlayersBase) {
  testcommon::GameFixture fixture;

  // A player who has won level 1: the boot starts the analytics and opens level 2.
  fixture.StoreLevel(2, 2);
  {
    Engine& engine = fixture.engine();
    engine.SeedRandom(1);
    Autoplay::Begin(engine);
    ASSERT_TRUE(engine.LoadScene(0));
    const auto building = [&] {
      const GameController* gc = GameController::Instance(engine);
      return gc && gc->CurrentGameState() == GameController::GameState::BuildingState;
    };
    int frame = 0, heldFrames = 0, stickShown = 0;
    for (; frame < kFrameBudget && !building(); ++frame) {
      engine.Frame(1.0f / 60.0f);
      // The player sees the stick the bot's finger holds: base and knob under the finger.
      const Joystick* stick = Joystick::Find(engine);
      if (!stick || !stick->held() || frame % 20 != 0) continue;
      ++heldFrames;
      // The level's stick: its base is its one child, the knob the base's.
      ASSERT_EQ(stick->transform().children().size(), 1u);
      const Transform& base = *stick->transform().children()[0];
      ASSERT_EQ(base.children().size(), 1u);
      if (DrawnAtPivot(engine, base.object()) && DrawnAtPivot(engine, base.children()[0]->object())) ++stickShown;
    }
    ASSERT_EQ(engine.scene().name(), "level02");
    EXPECT_GT(heldFrames, 10);
    EXPECT_EQ(stickShown, heldFrames) << "the floating stick is drawn whenever a finger holds it";
    ASSERT_TRUE(building()) << "still in phase "
                            << GameController::PhaseName(
                                   static_cast<int>(GameController::Require(engine).CurrentGameState()))
                            << " after " << frame << " frames, " << PlayerBaseParts(engine) << " parts home";
    // The fifth delivery ends the run in the frame it lands: nothing more comes after it.
    EXPECT_EQ(PlayerBaseParts(engine), 5);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(PlayerBaseParts(engine), 5);
  }
  const std::vector<std::string> events = AnalyticsEvents(fixture.dataDir());
  EXPECT_EQ(events, std::vector<std::string>{"level:2:start"}) << "the first push reported the level start, once";
}
