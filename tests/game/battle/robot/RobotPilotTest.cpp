/*
 * Lets the pilot play the player's robot with a single finger, from the camera's opening into the
 * fight. Fly alternates one pilot step with one engine frame and returns the presses, which the
 * test holds against the punches thrown.
 */
#include "game/autoplay/BattlePilot.h"
#include "game/autoplay/JoystickFinger.h"
#include "tests/game/battle/robot/RobotFixture.h"

using namespace robot_test;

namespace {

class RobotPilot : public RobotTest {
 protected:
  // The bot's frames: it looks at the scene after all per-frame work, the frame after reads it.
  int Fly(float seconds) {
    int presses = 0;
    // The cast drops a started frame, so a flight may end slightly early.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      pilot.Fly(finger);
      Frames(1);
      presses += engine.System<eng::Input>().PointerWentDown() ? 1 : 0;
    }
    return presses;
  }
  BattlePilot pilot;
  JoystickFinger finger{engine};
};

TEST_F(RobotPilot, WalksTheOneFingerTowardsTheRivalAndTapsWithTheArmHome) {
  MakeServices(30, 30);
  player = &MakeRobot({.player = true, .x = -4});
  rival = &MakeRobot({.player = false, .x = 4});
  Show(*player);
  Show(*rival);
  EXPECT_EQ(Fly(4.0f), 0) << "no finger down during the camera's opening";
  Seconds(0.6f);
  ASSERT_TRUE(player->IsBattle());

  const float x0 = player->transform().position().x;
  const int presses = Fly(5.0f);
  EXPECT_GE(presses, 1) << "it taps once in reach";
  // Two presses may go without a punch: 6 presses need an ArmIndexer of at least 4.
  EXPECT_GE(player->ArmIndexer(), presses - 2) << "each press a punch: none came while one was running";
  EXPECT_GT(player->transform().position().x, x0 + 2.0f) << "walked towards the rival";
  EXPECT_LT(Hp(1), 30) << "and landed punches";
}

}  // namespace
