#include <cmath>

#include "BattleUiFixture.h"

using namespace battleui_test;
using game::BattleCamera;

namespace {
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

// Walks the player's robot during the per-frame work, as the robot's own step does.
class Walker : public Behaviour {
 public:
  void OnFrame() override { transform().SetPosition(transform().position() + Vec3(0.5f, 0, 0)); }
};
}  // namespace

// The robot roots stand so that both flight points clear a floor about two units below
// the pivot: the side point one unit under it, the front point one above and four toward
// the fight camera (-z).
TEST_F(BattleUiTest, TheFlightPointsOfAnUprightRobotLieAboveTheFloor) {
  BuildLevel();
  const Transform& robot = player->transform();
  const Vec3 p = robot.position();
  EXPECT_TRUE(Near(robot.right(), {-1, 0, 0})) << "right is world -x";
  EXPECT_TRUE(Near(robot.up(), {0, 0, 1})) << "the model's up is world +z";
  EXPECT_TRUE(Near(BattleCamera::FlightStart(robot), p + Vec3(-4.5f, -1, 0)));
  EXPECT_TRUE(Near(BattleCamera::FlightEnd(robot), p + Vec3(0, 1, -4)));
  const float floor = p.y - 2.2f;
  EXPECT_GT(BattleCamera::FlightStart(robot).y, floor + 0.5f);
  EXPECT_GT(BattleCamera::FlightEnd(robot).y, floor + 0.5f);
}

// 0.5 s, the hide, a frame, the player's flight with the player's panel, 2 s later the
// rival's with the rival's, 2 s later the fight pose: 4.5 s and a frame in all.
TEST_F(BattleUiTest, TheOpeningIntroducesThePlayerThenTheRivalAndThenTakesTheFightPose) {
  BuildLevel();
  EnterBattle();
  const double start = engine.time().time;
  double hidden = -1, firstFlight = -1, secondFlight = -1, pose = -1;
  const Vec3 firstPoint = BattleCamera::FlightStart(player->transform());
  const Vec3 secondPoint = BattleCamera::FlightStart(rival->transform());
  bool lookedAtHead = true;
  int flightFrames = 0;
  while (engine.time().time - start < 6.0) {
    engine.Frame(kFrame);
    const double t = engine.time().time - start;
    const Transform& cam = camera->transform();
    if (hidden < 0 && !hiddenOnBattle->activeSelf()) hidden = t;
    if (firstFlight < 0 && Near(cam.position(), firstPoint, 0.05f)) firstFlight = t;
    if (secondFlight < 0 && firstFlight > 0 && glm::length(cam.position() - secondPoint) < 0.05f) secondFlight = t;
    if (pose < 0 && battleCamera->IsBattle()) pose = t;
    if (firstFlight > 0 && pose < 0 && t > firstFlight + 0.1 && std::abs(t - secondFlight) > 0.05) {
      const Transform* head = (secondFlight > 0 ? rival : player)->GetHead();
      lookedAtHead &= Near(cam.forward(), glm::normalize(head->position() - cam.position()), 1e-3f);
      ++flightFrames;
    }
  }
  const double frame = kFrame;
  EXPECT_NEAR(hidden, 0.5, 1.5 * frame);
  EXPECT_NEAR(firstFlight, 0.5 + frame, 1.5 * frame);
  EXPECT_NEAR(secondFlight - firstFlight, 2.0, 1.5 * frame);
  EXPECT_NEAR(pose - secondFlight, 2.0, 1.5 * frame);
  EXPECT_NEAR(pose, 4.5 + frame, 3 * frame);
  EXPECT_TRUE(lookedAtHead) << "each flight keeps the camera on that robot's head";
  EXPECT_GT(flightFrames, 200);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 100.0f);
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), Euler(10, 0, 0))), 1.0f, 1e-4f);
}

// The fight view is framed for a portrait screen; a landscape window keeps 100 degrees across
// it instead of stretching the ring over 129, and a window turned during the fight follows.
TEST_F(BattleUiTest, OnALandscapeWindowTheFightViewKeepsItsWidthAndFollowsATurnedWindow) {
  engine.screen() = {1280, 720, 1.0f};
  BuildLevel();
  EnterBattle();
  const auto horizontal = [&] {
    return 2.0f * glm::degrees(std::atan(std::tan(glm::radians(camera->fieldOfView()) * 0.5f) * camera->aspect()));
  };
  const double start = engine.time().time;
  while (engine.time().time - start < 6.0) engine.Frame(kFrame);
  ASSERT_TRUE(battleCamera->IsBattle());
  EXPECT_NEAR(horizontal(), 100.0f, 0.01f);
  EXPECT_NEAR(camera->fieldOfView(), 67.6f, 0.1f);
  engine.screen() = {540, 960, 1.0f};
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 100.0f) << "portrait: the framing it was made for";
  engine.screen() = {1920, 1080, 1.0f};
  engine.Frame(kFrame);
  EXPECT_NEAR(horizontal(), 100.0f, 0.01f);
}

// No rival was set up (or its draw found nothing): the opponent still gets a drawn
// portrait and name, and the rival's colour.
TEST_F(BattleUiTest, AnOpponentWithNoProfileIsAnnouncedWithADrawnOne) {
  BuildLevel();
  ASSERT_TRUE(profiles->EnemyProfile.empty());
  EnterBattle();
  Seconds(0.6f);
  EXPECT_EQ(profileName->text(), "") << "the player's own panel as the scene set it";
  Seconds(2.0f);
  EXPECT_FALSE(profileName->text().empty());
  const auto& names = profiles->NicknamesList();
  EXPECT_NE(std::find(names.begin(), names.end(), profileName->text()), names.end());
  EXPECT_EQ(profilePortrait->picture().path.rfind("pictures/portraits/portrait0", 0), 0u)
      << profilePortrait->picture().path;
}

TEST_F(BattleUiTest, TheFightCameraClosesFiveTimesTheFrameTimeOfTheGapAndSnapsFromAFifthOfASecond) {
  BuildLevel();
  EnterBattle();
  Seconds(5.0f);
  ASSERT_TRUE(battleCamera->IsBattle());
  engine.time().maximumDeltaTime = 1.0f;
  const Vec3 target = battleCamera->FollowTarget();
  EXPECT_TRUE(Near(target, player->transform().position() + Vec3(0, 0, -1) + Vec3(3, 2, -7)));
  struct Case {
    float dt;
    float share;
  };
  for (const Case c :
       {Case{1.0f / 60.0f, 5.0f / 60.0f}, Case{0.1f, 0.5f}, Case{0.19f, 0.95f}, Case{0.2f, 1.0f}, Case{0.5f, 1.0f}}) {
    const Vec3 from = target + Vec3(4, -2, 6);
    camera->transform().SetPosition(from);
    engine.Frame(c.dt);
    EXPECT_TRUE(Near(camera->transform().position(), from + (target - from) * c.share)) << "frame of " << c.dt << " s";
  }
}

// The robots move during the frame's own work; the camera goes where the player's robot
// ended up in that same frame, never a frame behind.
TEST_F(BattleUiTest, TheFightCameraFollowsWhereThePlayersRobotEndedTheFrame) {
  BuildLevel();
  EnterBattle();
  Seconds(5.0f);
  player->object().AddComponent<Walker>();
  engine.time().maximumDeltaTime = 1.0f;
  for (int i = 0; i < 3; ++i) {
    engine.Frame(0.25f);
    EXPECT_TRUE(Near(camera->transform().position(), battleCamera->FollowTarget()));
  }
}
