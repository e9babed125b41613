#include "tests/game/battle/robot/RobotFixture.h"

using namespace robot_test;

namespace {

// Notes a robot's hit window as each physics step begins, the state its contacts are judged by.
class WindowProbe : public Behaviour {
 public:
  void OnPhysicsStep() override {
    if (robot) open.push_back(robot->CanAttack);
  }
  RobotController* robot = nullptr;
  std::vector<bool> open;
};

// The player stands `gap` from a rival that only stands there (its controller switched off
// once it was built), both arm joints level with the rival's centre.
class RobotPunch : public RobotTest {
 protected:
  void Face(float gap, int rivalHp = 3, float rivalMass = 1.0f, bool sideOn = false) {
    MakeServices(3, rivalHp);
    player = &MakeRobot({.player = true, .x = -3, .sideOn = sideOn});
    rival = &MakeRobot({.player = false, .x = 3, .mass = rivalMass, .sideOn = sideOn});
    Show(*player);
    Show(*rival);
    Frames(7);  // both built
    rival->SetEnabled(false);
    Seconds(RobotController::kStartDelay);  // the arms have long turned to the opponent
    Place(gap);
    probe = &engine.scene().CreateObject("Probe").AddComponent<WindowProbe>();
    probe->robot = player;
  }
  // Both robots back `gap` apart and at rest, as a hit's knock-back leaves them elsewhere.
  void Place(float gap) {
    for (RobotController* r : {player, rival}) {
      r->transform().SetPosition({r == player ? -gap / 2 : gap / 2, r->transform().position().y, 0});
      BodyOf(*r).SetVelocity(Vec3(0.0f));
    }
    Frames(2);
  }
  // One tap and the whole punch after it.
  void Punch() {
    Tap();
    Seconds(0.4f);
  }
  // Steps in a row that began with the window open.
  int OpenSteps() const {
    int n = 0;
    for (bool o : probe->open) n += o ? 1 : 0;
    return n;
  }
  WindowProbe* probe = nullptr;
};

// The forward swing poses at p = 0, 0.16, ... 0.96 (8 a second at 50 steps a second); the
// window is open from p 0.64 on. A fist that first touches the rival with the window open
// lands once and closes it; one that touches earlier lands nothing all punch; one out of
// reach never closes it.
struct WindowCase {
  const char* name;
  float gap;
  int hits;
  int openSteps;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
class RobotPunchWindow : public RobotPunch, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RobotPunchWindow, OnlyTheSecondHalfOfTheSwingLandsAndOnlyOnce) {
  const WindowCase& c = GetParam();
  Face(c.gap);
  Punch();
  EXPECT_EQ(Hp(1), 3 - c.hits);
  EXPECT_EQ(OpenSteps(), c.openSteps);
  EXPECT_FALSE(player->CanAttack);
  EXPECT_EQ(player->ArmIndexer(), 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, RobotPunchWindow,
                         ::testing::Values(WindowCase{"InReachAtP064", 1.55f, 1, 1},
                                           WindowCase{"TouchingFromP048WhileShut", 1.2f, 0, 3},
                                           WindowCase{"OutOfReach", 2.4f, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Side on, as the robot templates stand, arm 1's shoulder is the body's width further from
// the rival than arm 0's; from a gap where the near fist lands, the far one lands too, and
// each arm is back on its joint once its punch is over.
TEST_F(RobotPunch, SideOnTheFarFistLandsFromWhereTheNearOneDoes) {
  constexpr float kGap = 1.95f;
  Face(kGap, 3, 1.0f, /*sideOn=*/true);
  for (int arm : {0, 1}) {
    SCOPED_TRACE(arm);
    Punch();
    EXPECT_EQ(Hp(1), 2 - arm) << "arm " << arm << " landed";
    EXPECT_EQ(player->ArmIndexer(), arm + 1);
    ExpectNear(PartOn(*player, arm)->localPosition(), Vec3(0.0f), "the arm is home");
    Place(kGap);
  }
}

// The fist arrives on the rival's body and, in the same physics step, on a plate the rival
// wears over it: two pairs begin touching at once, and still the punch takes one hit point.
TEST_F(RobotPunch, OnePunchTakesOneHitPointEvenWhenTheFistMeetsTwoCollidersInOneStep) {
  Face(1.55f);
  SceneObject& plate = engine.scene().CreateObject("ChestPlate", &rival->transform());
  auto& twin = plate.AddComponent<CapsuleCollider>();  // the body's own shape, on the same body
  twin.SetRadius(0.5f);
  twin.SetHeight(2.0f);
  twin.SetDirection(Axis::Z);
  Frames(2);
  ASSERT_EQ(twin.attachedBody(), &BodyOf(*rival));
  Punch();
  EXPECT_EQ(Hp(1), 2);
}

// With the window open, the player's robot is bumped into the rival body to body (its fist
// is far too short to reach): that is no punch, and the window stays open for the fist.
TEST_F(RobotPunch, ABodyBumpWhileTheWindowIsOpenDealsNoHit) {
  MakeServices(3, 3, GS::FightingState, /*armReach=*/0.01f);
  player = &MakeRobot({.player = true, .x = -3});
  rival = &MakeRobot({.player = false, .x = 3, .armReach = 0.01f});
  Show(*player);
  Show(*rival);
  Frames(7);
  rival->SetEnabled(false);
  Seconds(RobotController::kStartDelay);
  player->transform().SetPosition({-2.0f, player->transform().position().y, 0});
  rival->transform().SetPosition({2.0f, rival->transform().position().y, 0});
  for (RobotController* r : {player, rival}) BodyOf(*r).SetVelocity(Vec3(0.0f));
  Frames(2);
  Tap();
  for (int i = 0; i < 30 && !player->CanAttack; ++i) engine.Frame(kDt);
  ASSERT_TRUE(player->CanAttack) << "the window opened";
  // The bodies (radius 0.5) overlap from the next physics step on.
  rival->transform().SetPosition({player->transform().position().x + 0.9f, rival->transform().position().y, 0});
  Seconds(0.4f);
  EXPECT_EQ(Hp(1), 3);
  EXPECT_EQ(Hp(0), 3);
}

TEST_F(RobotPunch, TapsStartPunchesThatAlternateArmsAndTapsDuringOneAreDropped) {
  Face(3.0f);
  auto swung = [&](int arm) {
    const Quat rest = arm == 0 ? Euler(0, 90, -180) : Euler(0, -90, 180);
    return !SameRotation(PartOn(*player, arm)->localRotation(), rest, 1e-3f);
  };
  Tap();
  EXPECT_TRUE(player->Punching());
  Tap();  // the punch's first frame: it waits a frame before it swings
  Seconds(0.1f);
  Tap();  // mid-swing
  EXPECT_TRUE(swung(0));
  EXPECT_FALSE(swung(1));
  Seconds(0.3f);
  EXPECT_FALSE(player->Punching());
  EXPECT_EQ(player->ArmIndexer(), 1) << "the taps during the punch were not queued";
  for (int expectArm : {1, 0, 1}) {
    Tap();
    Seconds(0.1f);
    EXPECT_TRUE(swung(expectArm));
    Seconds(0.3f);
  }
  EXPECT_EQ(player->ArmIndexer(), 4);
}

struct KnockCase {
  const char* name;
  bool byPlayer;
  float mass;
  float dvx;
};
void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }
class RobotKnockBack : public RobotTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(RobotKnockBack, AHitPushesTheStruckRobotAwayFromItsAttackerWhateverItsMassAndMakesItFlash) {
  const KnockCase& c = GetParam();
  MakeServices();
  MakeFight({.player = true, .x = -3, .mass = c.mass}, {.player = false, .x = 3, .mass = c.mass});
  RobotController& attacker = c.byPlayer ? *player : *rival;
  RobotController& struck = c.byPlayer ? *rival : *player;
  const Vec3 before = BodyOf(struck).velocity();
  attacker.DoDamage(BodyOf(struck));
  EXPECT_NEAR(BodyOf(struck).velocity().x - before.x, c.dvx, 1e-4f);
  EXPECT_EQ(Hp(c.byPlayer ? 1 : 0), 2) << "one hit point off the struck side";
  EXPECT_EQ(Hp(c.byPlayer ? 0 : 1), 3);
  for (MeshRenderer* m : struck.object().GetComponentsInChildren<MeshRenderer>()) EXPECT_TRUE(m->flashing());
  for (MeshRenderer* m : attacker.object().GetComponentsInChildren<MeshRenderer>()) EXPECT_FALSE(m->flashing());
  EXPECT_GT(glm::length(Camera::Main(engine)->ShakeOffset()), 0.0f);
  Seconds(0.1f);
  for (MeshRenderer* m : struck.object().GetComponentsInChildren<MeshRenderer>())
    EXPECT_FALSE(m->flashing()) << "80 ms";
}

INSTANTIATE_TEST_SUITE_P(Sides, RobotKnockBack,
                         ::testing::Values(KnockCase{"PlayerPushesTheRivalRight", true, 1.0f, 5.0f},
                                           KnockCase{"AHeavierRivalMovesLess", true, 4.0f, 1.25f},
                                           KnockCase{"RivalPushesThePlayerLeft", false, 2.0f, -2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wall in the fist's path, where the rival would be: it has no body, so no hit.
TEST_F(RobotPunch, AFistOnSomethingWithoutABodyDealsNothing) {
  Face(6.0f);
  SceneObject& wall = engine.scene().CreateObject("Wall");
  wall.SetLayer(kArenaLayer);
  wall.transform().SetPosition(player->transform().position() + Vec3(1.6f, 0, 0));
  wall.AddComponent<BoxCollider>().SetSize({0.6f, 2, 2});
  Punch();
  EXPECT_EQ(Hp(1), 3);
  EXPECT_EQ(OpenSteps(), 3) << "the window stayed open: the wall was touched and ignored";
}

TEST_F(RobotPunch, AfterTheKnockOutAnOpenWindowLandsNothing) {
  Face(1.55f);
  game->SetGameState(GS::Endgame);
  Punch();
  EXPECT_EQ(Hp(1), 3);
  EXPECT_NEAR(BodyOf(*rival).velocity().x, 0.0f, 0.5f) << "no knock-back either";
}

class RobotDeath : public RobotPunch {};

// The punch that takes the last hit point: the phase moves on, then the rival falls apart.
TEST_F(RobotDeath, TheKnockedOutRobotFallsApartOntoTheFloorAndItsRootStaysStanding) {
  Face(1.55f, 1);
  rival->SetEnabled(true);  // it must hear its own death
  const float rootY = rival->transform().position().y;
  std::vector<Vec3> starts;
  for (int j = 0; j < 5; ++j) starts.push_back(JointOf(*rival, j).position());
  std::vector<Transform*> joints;
  for (int j = 0; j < 5; ++j) joints.push_back(&JointOf(*rival, j));
  const Vec3 blastAt = rival->transform().position();

  Tap();
  Seconds(0.3f);
  EXPECT_EQ(Hp(1), 0);
  EXPECT_EQ(game->CurrentGameState(), GS::Endgame);
  EXPECT_FALSE(rival->enabled());
  EXPECT_FALSE(rival->IsBattle());
  EXPECT_EQ(rival->RunningRoutineCount(), 0u);
  ExpectNear(blast->transform().position(), blastAt, "the death blast at the robot", 0.5f);
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(joints[j]->parent(), nullptr);
    RigidBody* body = joints[j]->object().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->interpolate());
    EXPECT_EQ(joints[j]->GetChild(0).object().GetComponent<CapsuleCollider>()->attachedBody(), body)
        << "the part rides it";
  }

  Seconds(3.0f);
  for (int j = 0; j < 5; ++j) {
    const float y = joints[j]->position().y;
    EXPECT_LT(y, starts[j].y) << "joint " << j << " fell";
    EXPECT_GT(y, -0.05f) << "joint " << j << " lies on the floor";
  }
  EXPECT_NEAR(rival->transform().position().y, rootY, 0.05f) << "the bare root keeps its own collider on the floor";
  EXPECT_NEAR(player->transform().position().y, rootY, 0.05f);

  // The winner's own knock-out was never due; its punches land nothing now.
  EXPECT_TRUE(player->enabled());
  Punch();
  EXPECT_EQ(Hp(1), 0);
}

TEST_F(RobotDeath, DeathWithHitPointsLeftOnlyStopsTheRobot) {
  Face(4.0f);
  rival->SetEnabled(true);
  rival->Death();
  EXPECT_FALSE(rival->enabled());
  EXPECT_FALSE(rival->IsBattle());
  for (int j = 0; j < 5; ++j) EXPECT_EQ(JointOf(*rival, j).object().GetComponent<RigidBody>(), nullptr);
}

}  // namespace
