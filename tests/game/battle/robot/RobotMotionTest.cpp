/*
 * Runs two robots through whole engine frames and checks where they may stand, how the walking
 * speed rises and eases, how the legs swing with it and where heads and arms point. The tests make
 * the services first, then the robots, put a robot or the joystick into a state, run frames, and
 * compare the controller's numbers and the transforms with values worked out by hand.
 */
#include "tests/game/battle/robot/RobotFixture.h"

using namespace robot_test;

namespace {

class RobotMotion : public RobotTest {};

// A robot put `offset` from the other robot's head joint in x, high above the floor so the
// bodies do not meet: the next frame's clamp decides where it stays.
TEST_F(RobotMotion, EachRobotKeepsToItsSideOfTheOthersHeadAndWithinTheArenaUntilThatHeadFlies) {
  MakeServices();
  MakeFight({.player = true, .x = -3}, {.player = false, .x = 3});
  struct Case {
    const char* name;
    bool movePlayer;
    float offset;    // from the other's head joint
    float expected;  // from the other's head joint; NAN: the absolute bound below
    float absolute;
  };
  // With a head at x = 3, the player put at 4 is brought back to 2.75, while at 2.7 it is already
  // 0.3 away and stays. The rival mirrors this with +0.25. An offset of 200 lands far beyond the
  // arena, so the result is the bound of 100 whatever the head's position, hence NAN in the
  // relative column.
  const Case cases[] = {
      {"player past the rival", true, 1.0f, -0.25f, 0}, {"player just short of the gap", true, -0.3f, -0.3f, 0},
      {"player far left", true, -200.0f, NAN, -100.0f}, {"rival past the player", false, -1.0f, 0.25f, 0},
      {"rival far right", false, 200.0f, NAN, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RobotController& mover = c.movePlayer ? *player : *rival;
    RobotController& other = c.movePlayer ? *rival : *player;
    other.SetEnabled(false);  // it would keep its own side of the mover in the same frame
    // Speed left over from the case before would move either body, and then the head measured
    // below would not be the one the clamp uses.
    for (RobotController* r : {&mover, &other}) BodyOf(*r).SetVelocity(Vec3(0.0f));
    Frames(1);
    const float head = other.GetHead()->position().x;
    mover.transform().SetPosition({head + c.offset, 8.0f, 0.0f});
    Frames(1);
    const Vec3 at = mover.transform().position();
    EXPECT_NEAR(at.x, std::isnan(c.expected) ? c.absolute : head + c.expected, 1e-4f);
    EXPECT_GT(at.y, 7.9f) << "y is the body's own";
    EXPECT_EQ(at.z, 0.0f);
    // The cases share one fight, so the mover goes back to its starting place and the other robot
    // gets its controller back, with 30 frames to settle before the next case.
    mover.transform().SetPosition({c.movePlayer ? -3.0f : 3.0f, kRootHeight, 0.0f});
    other.SetEnabled(true);
    Frames(30);
  }

  // The rival's head flew off as debris: nothing left to keep a distance from.
  JointOf(*rival, 4).SetParent(nullptr);
  // GetHead still answers for the detached head, so it can serve as the reference: the offset of
  // +1 that was cut to -0.25 above now stays as it is.
  const float head = rival->GetHead()->position().x;
  player->transform().SetPosition({head + 1.0f, 8.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(player->transform().position().x, head + 1.0f, 1e-3f);
}

TEST_F(RobotMotion, TheRivalSlowsWithinFiveUnitsOfThePlayersFrame) {
  MakeServices();
  MakeFight({.player = true, .x = -3}, {.player = false, .x = 3});
  const Vec3 frame = player->transform().position();
  struct Case {
    float distance, factor;
  };
  // The factor is the distance divided by 5 and capped at 1: 2.5 / 5 = 0.5 and 1 / 5 = 0.2, while
  // 5 and 9 both give 1. No frame runs between the move and the reading.
  for (const Case& c : {Case{2.5f, 0.5f}, Case{1.0f, 0.2f}, Case{5.0f, 1.0f}, Case{9.0f, 1.0f}}) {
    rival->transform().SetPosition(frame + Vec3(c.distance, 0, 0));
    EXPECT_NEAR(rival->CloseDistanceSpeedLimiter(), c.factor, 1e-5f) << c.distance;
  }
  // At 2.5 units its gait turns at half its full rate.
  rival->transform().SetPosition(frame + Vec3(2.5f, 0, 0));
  const float before = rival->SinTicker1();
  engine.Frame(kDt);
  EXPECT_NEAR(rival->SinTicker1() - before, 0.5f * 5.0f * kDt, 2e-3f);
  EXPECT_NEAR(rival->SinTicker0(), -rival->SinTicker1(), 1e-5f) << "the legs turn opposite ways";

  JointOf(*player, 4).SetParent(nullptr);
  EXPECT_EQ(rival->CloseDistanceSpeedLimiter(), 0.0f) << "the player's head no longer on its robot";
}

// The legs' poses follow the tickers of the frame before (the physics step comes first).
void ExpectGait(RobotController& robot, float a, float b) {
  // Child 0 of the root is the frame, its children 2 and 3 are the leg joints, and child 0 of each
  // joint is the leg mounted there.
  Transform* leg0 = &robot.transform().GetChild(0).GetChild(2).GetChild(0);
  Transform* leg1 = &robot.transform().GetChild(0).GetChild(3).GetChild(0);
  // At ticker 0 the second angle is -90 for this leg and 0 for the other; at pi they are 0 and 90.
  // The offsets of +0.5 and -0.5 keep the legs on opposite sides of zero.
  EXPECT_TRUE(SameRotation(leg0->localRotation(), Euler(30 * std::sin(a), -90 * (0.5f * std::cos(a) + 0.5f), 0)));
  EXPECT_TRUE(SameRotation(leg1->localRotation(), Euler(30 * std::sin(b), -90 * (0.5f * std::cos(b) - 0.5f), 0)));
}

TEST_F(RobotMotion, WithTheStickLetGoTheSpeedEasesToRestAndTheGaitTurnsUntilItDoes) {
  MakeServices();
  MakeFight({.player = true, .x = -4}, {.player = false, .x = 4});
  ExpectGait(*player, 0, 0);
  // A push counts only for the frame it precedes: nothing below sets the stick back to zero, yet
  // the speed is then expected to fall towards 0.
  for (int i = 0; i < 20; ++i) {
    engine.System<eng::Input>().SetJoystickDirection({1, 0});
    Frames(1);
  }
  EXPECT_GT(player->Speed(), 3.0f);
  EXPECT_GT(BodyOf(*player).velocity().x, 0.0f) << "pushed towards the rival";

  // At 60 frames a second this is 1/12, so each frame keeps 11/12 of the speed and 60 frames leave
  // about half a percent.
  const float ease = 5.0f * kDt;
  for (int i = 0; i < 60; ++i) {
    const float speed = player->Speed(), a = player->SinTicker0(), b = player->SinTicker1();
    // Poses are written in the physics step, and a frame may pass without one; the legs are
    // compared only when this count has grown.
    const std::int64_t steps = engine.time().physicsStepCount;
    Frames(1);
    const float eased = speed + (0.0f - speed) * ease;
    ASSERT_NEAR(player->Speed(), eased, 1e-5f) << "frame " << i;
    // The tickers advance by the speed already eased in this frame, not by the one before it.
    ASSERT_NEAR(player->SinTicker0(), a - kDt * eased, 1e-5f);
    ASSERT_NEAR(player->SinTicker1(), b + kDt * eased, 1e-5f);
    if (engine.time().physicsStepCount > steps) ExpectGait(*player, a, b);
  }
  EXPECT_LT(player->Speed(), 0.05f) << "nearly at rest after a second";

  for (int i = 0; i < 20; ++i) {
    engine.System<eng::Input>().SetJoystickDirection({-1, 0});
    Frames(1);
  }
  EXPECT_LT(player->Speed(), -3.0f);
  const float a = player->SinTicker0();
  Frames(1);
  EXPECT_GT(player->SinTicker0(), a) << "backwards, the gait runs the other way";
}

TEST_F(RobotMotion, NothingMovesBeforeTheFightButHeadAndArmsTurnToTheOpponent) {
  MakeServices();
  player = &MakeRobot({.player = true, .x = -3});
  rival = &MakeRobot({.player = false, .x = 3});
  Show(*player);
  Show(*rival);
  Seconds(4.0f);
  EXPECT_FALSE(player->IsBattle());
  EXPECT_EQ(rival->SinTicker0(), 0.0f);
  engine.System<eng::Input>().SetJoystickDirection({1, 0});
  Frames(1);
  EXPECT_EQ(player->Speed(), 0.0f) << "the stick does nothing yet";
  // A dot product above 0.99 allows about 8 degrees between the gaze and the line from head to
  // head.
  const Vec3 toRival = rival->GetHead()->position() - player->GetHead()->position();
  EXPECT_GT(glm::dot(player->GetHead()->forward(), glm::normalize(toRival)), 0.99f) << "looks at the rival's head";
  const Vec3 toFrame = rival->transform().GetChild(0).position() - JointOf(*player, 0).position();
  EXPECT_GT(glm::dot(JointOf(*player, 0).forward(), glm::normalize(toFrame)), 0.99f) << "arms aim at the rival's frame";
  Seconds(0.6f);
  EXPECT_TRUE(player->IsBattle()) << "4.5 s after the robots woke";
  EXPECT_TRUE(rival->IsBattle());
}

}  // namespace
