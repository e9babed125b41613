#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/input/Input.h"
#include "game/autoplay/Autoplay.h"
#include "game/battle/RobotController.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameBudget = 60 * 60 * 2;

// The shipped level 2 played by the bot up to the first moment of the fight, then handed to
// a finger that holds the stick right (or lets go) for a second: how far each robot went.
struct Advance {
  float player = 0.0f, rival = 0.0f;
};

Advance HoldTheStick(bool right) {
  testcommon::GameFixture fixture;
  fixture.StoreLevel(2, 2);
  Advance out;
  {
    Engine& engine = fixture.engine();
    engine.SeedRandom(2);
    Autoplay& bot = Autoplay::Begin(engine);
    EXPECT_TRUE(engine.LoadScene(0));
    const auto fighting = [&] {
      const RobotController* me = RobotController::OfSide(engine, true);
      const RobotController* rival = RobotController::OfSide(engine, false);
      return me && rival && me->IsBattle() && rival->IsBattle();
    };
    for (int frame = 0; frame < kFrameBudget && !fighting(); ++frame) engine.Frame(kFrame);
    EXPECT_TRUE(fighting()) << "the bot brought level 2 to its fight";
    if (!fighting()) return out;
    bot.SetEnabled(false);
    engine.Frame(kFrame);

    const Transform& me = RobotController::OfSide(engine, true)->transform();
    const Transform& rival = RobotController::OfSide(engine, false)->transform();
    const Vec3 meFrom = me.position(), rivalFrom = rival.position();
    // The stick floats up where the finger lands; the finger then slides right and stays.
    const Vec2 down{200.0f, 250.0f};
    engine.System<eng::Input>().SetPointer(true, down);
    engine.Frame(kFrame);
    for (int i = 0; i < 60; ++i) {
      engine.System<eng::Input>().SetPointer(right, down + Vec2(right ? 200.0f : 0.0f, 0.0f));
      engine.Frame(kFrame);
    }
    engine.System<eng::Input>().SetPointer(false, down);
    out.player = me.position().x - meFrom.x;
    out.rival = rivalFrom.x - rival.position().x;
  }
  return out;
}
}  // namespace

// "Push the stick right to walk in": a second of it carries the player's robot well up the
// ring, further than the rival comes in meanwhile; let go, the robot stands its ground.
TEST(BattleStickTest, HoldingTheStickRightWalksThePlayersRobotInFurtherThanTheRivalComes) {
  const Advance held = HoldTheStick(true);
  const Advance idle = HoldTheStick(false);
  EXPECT_GT(held.player, 1.2f) << "units in a second";
  EXPECT_GT(held.player, held.rival);
  EXPECT_NEAR(idle.player, 0.0f, 0.3f) << "the stick let go: no walk of its own";
  EXPECT_GT(idle.rival, 0.2f) << "the rival walks in by itself";
}
