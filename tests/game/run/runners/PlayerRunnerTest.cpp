/*
 * Drives the player's runner with stick input, frame by frame, and checks how it starts, speeds
 * up, slows down, turns and follows the camera. Tests usually take a runner that has settled on
 * the navmesh, push the stick for some frames and compare position, facing and SpeedFactor with
 * worked-out values. Those that try several inputs on one runner warp it back between them, so
 * speed left over from one does not colour the next.
 */
#include <cmath>

#include "tests/game/run/runners/RunnerFixture.h"

using namespace runner_test;

namespace {

class PlayerRunner : public RunnerTest {
 protected:
  // The two frames come before the phase is set, so the drop from the spawn height onto the mesh
  // is over when a test begins to measure.
  PlayerController& StandingPlayer(GS phase = GS::RunningState) {
    PlayerController& p = MakePlayer();
    Frames(2);  // the agent takes it onto the mesh
    SetPhase(phase);
    return p;
  }
  float SpeedParameter(PlayerController& p) { return AnimatorOf(p).GetFloat("Speed"); }
  // Runs a single frame of a chosen length, which the smoothing test needs to vary.
  void StickAt(Vec2 stick, float dt) {
    engine.System<eng::Input>().SetJoystickDirection(stick);
    engine.Frame(dt);
  }
};

TEST_F(PlayerRunner, StandsOneUnitAboveItsSpawnPointUntilTheAgentPutsItOnTheMesh) {
  PlayerController& p = MakePlayer();
  ExpectNear(p.transform().position(), game->EnemySpawnPoints[0]->position() + kUp);
  EXPECT_EQ(AgentOf(p).speed(), 5.0f) << "the agent runs at the runner's top speed";
  Frames(2);
  // The tolerance allows a small height difference to the mesh but is far below the one-unit drop
  // being tested.
  ExpectNear(p.transform().position(), game->EnemySpawnPoints[0]->position(), "", 0.15f);
}

TEST_F(PlayerRunner, TheTouchThatStartsTheRunDoesNotMoveTheRunnerThatFrame) {
  PlayerController& p = StandingPlayer(GS::Start);
  Stick(Vec2(0.0f), 5);
  EXPECT_EQ(game->CurrentGameState(), GS::Start) << "no deflection, no start";

  const Vec3 before = p.transform().position();
  Stick({0, 1});
  EXPECT_EQ(game->CurrentGameState(), GS::RunningState);
  ExpectNear(p.transform().position(), before, "the starting frame");
  // The push that starts the run must not count towards the speed either.
  EXPECT_EQ(p.SpeedFactor(), 0.0f);

  Stick({0, 1});
  EXPECT_GT(p.transform().position().z, before.z + 1e-3f) << "it runs from the next frame on";
  EXPECT_GT(p.SpeedFactor(), 0.0f);
}

// From rest a full push gives 1 - (1 - min(10 dt, 1))^n after n frames; letting go stops the
// runner at once while the factor decays by (1 - min(5 dt, 1)) a frame.
TEST_F(PlayerRunner, SpeedFactorFollowsTheSmoothingSeriesUpAndDown) {
  PlayerController& p = StandingPlayer();
  // At 0.1 s the step 10 * dt reaches 1, so the factor is full after one frame and then halves
  // with each released frame.
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f}) {
    p.WarpToZero();
    Frames(1);
    ASSERT_EQ(p.SpeedFactor(), 0.0f);
    for (int n = 1; n <= 12; ++n) {
      StickAt({0, 1}, dt);
      const float expected = 1.0f - std::pow(1.0f - std::min(10.0f * dt, 1.0f), static_cast<float>(n));
      EXPECT_NEAR(p.SpeedFactor(), expected, 1e-5f) << "dt " << dt << " frame " << n;
      // Exact equality, since the animator must get this frame's value and not the last one's.
      EXPECT_EQ(SpeedParameter(p), p.SpeedFactor());
    }
    float held = p.SpeedFactor();
    const Vec3 at = p.transform().position();
    for (int n = 1; n <= 3; ++n) {
      // No stick direction is set for these frames, which stands for letting go.
      engine.Frame(dt);
      held *= 1.0f - std::min(5.0f * dt, 1.0f);
      EXPECT_NEAR(p.SpeedFactor(), held, 1e-5f) << "released, dt " << dt << " frame " << n;
    }
    ExpectNear(p.transform().position(), at, "released: no drift");
  }
}

TEST_F(PlayerRunner, AtSixtyFramesASecondTheFactorPassesEightTenthsOnTheNinthFrame) {
  PlayerController& p = StandingPlayer();
  // At 1/60 s each frame leaves 5/6 of the gap: 1 - (5/6)^8 is about 0.767 and 1 - (5/6)^9 about
  // 0.806.
  Stick({0, 1}, 8);
  EXPECT_LT(p.SpeedFactor(), 0.8f);
  Stick({0, 1});
  EXPECT_GE(p.SpeedFactor(), 0.8f);
}

// Squared deflections up to 0.1: no turn and no speed-up; from rest no motion at all, and a
// running runner slows down while it drifts the nudged way.
TEST_F(PlayerRunner, ASlightPushNeverTurnsNorSpeedsUp) {
  // Squared lengths are 0.09, 0.0961, 0.08 and 0.0968, all just within the limit of 0.1.
  const Vec2 nudges[] = {{0.3f, 0.0f}, {0.0f, -0.31f}, {0.2f, 0.2f}, {-0.22f, 0.22f}};
  PlayerController& p = StandingPlayer();
  for (Vec2 nudge : nudges) {
    SCOPED_TRACE(testing::Message() << "nudge " << nudge.x << ", " << nudge.y);
    p.WarpToZero();
    p.transform().SetRotation(kIdentity);
    Frames(2);
    const Vec3 rest = p.transform().position();
    Stick(nudge, 30);
    ExpectNear(p.transform().position(), rest, "from rest");
    EXPECT_EQ(p.SpeedFactor(), 0.0f);
    EXPECT_TRUE(SameRotation(p.transform().rotation(), kIdentity));

    Stick({0, 1}, 30);
    const Quat facing = p.transform().rotation();
    float last = p.SpeedFactor();
    Vec3 from = p.transform().position();
    for (int i = 0; i < 5; ++i) {
      Stick(nudge);
      EXPECT_LT(p.SpeedFactor(), last);
      last = p.SpeedFactor();
      const Vec3 step = p.transform().position() - from;
      from = p.transform().position();
      EXPECT_GT(glm::dot(Vec2(step.x, step.z), glm::normalize(nudge)), 0.0f) << "drifts the nudged way";
      EXPECT_TRUE(SameRotation(p.transform().rotation(), facing)) << "keeps facing where it ran";
    }
  }
}

// The stick turns with the camera's yaw, whatever the camera's pitch.
TEST_F(PlayerRunner, RunsRelativeToTheCamerasYaw) {
  struct Case {
    float yaw;
    Vec2 stick;
    Vec3 expected;
  };
  const Case cases[] = {
      {0, {0, 1}, {0, 0, 1}},    {90, {0, 1}, {1, 0, 0}},  {180, {0, 1}, {0, 0, -1}},
      {-90, {0, 1}, {-1, 0, 0}}, {90, {1, 0}, {0, 0, -1}}, {0, {-1, 0}, {-1, 0, 0}},
  };
  PlayerController& p = StandingPlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " stick " << c.stick.x << ", " << c.stick.y);
    p.WarpToZero();
    SetCameraYaw(c.yaw);
    Frames(2);
    const Vec3 from = p.transform().position();
    Stick(c.stick, 20);
    const Vec3 moved = p.transform().position() - from;
    // The height is dropped before normalising. A runner that never moved would give a zero vector
    // and fail the comparison.
    ExpectNear(glm::normalize(Vec3(moved.x, 0, moved.z)), c.expected, "runs", 1e-3f);
    ExpectNear(p.transform().forward(), c.expected, "faces", 1e-3f);
  }
}

TEST_F(PlayerRunner, WithoutAJoystickItIgnoresInputAndStaysInert) {
  // The joystick goes before the player is made, so the player never has one.
  Destroy(joystick->object());
  Frames(1);
  PlayerController& p = StandingPlayer(GS::Start);
  const Vec3 at = p.transform().position();
  Stick({0, 1}, 10);
  EXPECT_EQ(game->CurrentGameState(), GS::Start);
  ExpectNear(p.transform().position(), at);
}

}  // namespace
