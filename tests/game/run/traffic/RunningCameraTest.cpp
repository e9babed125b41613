/*
 * Checks how the run's camera takes its angle and follows the runner. Each case builds a camera
 * with a known offset and angle, steps frames of a chosen length and compares the pose with one
 * worked out by hand. The player is moved by writing its transform, so the camera's response is
 * all that is measured.
 */
#include "game/run/PlayerController.h"
#include "game/run/RunningCamera.h"
#include "tests/game/run/traffic/TrafficFixture.h"

using namespace traffic_test;
using game::RunningCamera;

namespace {
const Vec3 kOffset{0.0f, 12.0f, -10.0f};
const Vec3 kAngles{50.0f, 0.0f, 0.0f};

class RunningCameraTest : public RunTest {
 protected:
  RunningCamera& MakeCamera(const Vec3& at) {
    SceneObject& o = engine.scene().CreateObject("Main Camera");
    o.transform().SetPosition(at);
    auto& cam = o.AddComponent<RunningCamera>();
    // Both settings are written before the first frame, since the angle is applied only once.
    SetField(cam, "_camOffset", kOffset);
    SetField(cam, "_rotation", kAngles);
    return cam;
  }
  Transform& MakePlayer(const Vec3& at) {
    SceneObject& o = engine.scene().CreateObject("Player");
    o.transform().SetPosition(at);
    o.AddComponent<game::PlayerController>();
    return o.transform();
  }
  // The absolute value accepts q and -q as equal; the limit allows about half a degree.
  static bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 0.99999f; }
};
}  // namespace

TEST_F(RunningCameraTest, SetsItsAngleOnceInTheThirdFrameAndKeepsLookingForARunnerThatComesLate) {
  RunningCamera& cam = MakeCamera({1, 2, 3});
  Transform& t = cam.transform();
  const Quat sceneRotation = t.rotation();
  // Frames of 0.1 s make the follow share 10 * 0.1 = 1, so later positions can be compared
  // exactly.
  Frames(3, 0.1f);  // first activation, then two more
  EXPECT_TRUE(SameRotation(t.rotation(), sceneRotation)) << "the scene's rotation until the third frame after";
  Frames(1, 0.1f);
  EXPECT_TRUE(SameRotation(t.rotation(), Euler(kAngles)));
  EXPECT_EQ(cam.Player(), nullptr);

  // Turned by someone else: the camera never turns again.
  const Quat turned = Euler(10.0f, 30.0f, 0.0f);
  t.SetRotation(turned);
  Frames(5, 0.1f);
  EXPECT_EQ(t.position(), Vec3(1, 2, 3)) << "parked where the scene put it while there is no runner";

  Transform& player = MakePlayer({4, 0, -6});
  Frames(1, 0.1f);
  EXPECT_EQ(cam.Player(), &player) << "found on a later frame";
  EXPECT_EQ(t.position(), player.position() + kOffset);
  for (const Vec3& to : {Vec3(9, 0, 2), Vec3(-3, 1, 7)}) {  // running, knocked into the air
    player.SetPosition(to);
    Frames(1, 0.1f);
    EXPECT_EQ(t.position(), to + kOffset);
  }
  EXPECT_TRUE(SameRotation(t.rotation(), turned));
}

TEST_F(RunningCameraTest, EachFrameCoversTenTimesTheFrameTimeOfTheWayClampedToAllOfIt) {
  struct Case {
    float dt;
    float share;
  };
  // The share is min(1, 10 * dt): 0.25 s would give 2.5 and overshoot without the clamp, and a
  // zero frame must not move the camera.
  const Case cases[] = {{0.0f, 0.0f}, {1.0f / 60.0f, 1.0f / 6.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.25f, 1.0f}};
  RunningCamera& cam = MakeCamera({0, 0, 0});
  Transform& player = MakePlayer({0, 0, 0});
  // Lets the camera find the player first, so the measured frames contain following only.
  Frames(4);
  ASSERT_EQ(cam.Player(), &player);
  const Vec3 from{3.0f, 7.0f, -2.5f};
  const Vec3 runner{-1.25f, 0.0f, 4.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    cam.transform().SetPosition(from);
    player.SetPosition(runner);
    Frames(1, c.dt);
    const Vec3 target = runner + kOffset;
    if (c.share == 0.0f || c.share == 1.0f) {
      EXPECT_EQ(cam.transform().position(), c.share == 0.0f ? from : target) << "exactly, not nearly";
    } else {
      // For dt 0.05 this is halfway from (3, 7, -2.5) to (-1.25, 12, -5.5), which is (0.875, 9.5,
      // -4).
      const Vec3 expected = from + (target - from) * c.share;
      EXPECT_LT(glm::length(cam.transform().position() - expected), 1e-4f);
    }
  }
}
