/*
 * Checks how a RobotController puts its parts on its five joints once it is shown. The player's
 * robot copies the board's layout and recorded variants, while a rival draws from its own pool.
 * Services are set up before Show, because assembly advances with each frame from then on: five
 * frames place the parts and the sixth brings the arm pose.
 */
#include <set>

#include "tests/game/battle/robot/RobotFixture.h"

using namespace robot_test;

namespace {

class RobotAssembly : public RobotTest {};

// Index of the first active variant, or -1 if none is shown. The last child is the glow and is
// left out: with Variant0, Variant1 and Glow only 0 and 1 are looked at. Writing i + 1 <
// childCount also copes with a part without children, where childCount() - 1 would wrap round.
int ShownVariant(const Transform& part) {
  for (std::size_t i = 0; i + 1 < part.childCount(); ++i)
    if (part.GetChild(i).object().activeSelf()) return static_cast<int>(i);
  return -1;
}

// The layout puts a leg on arm joint 0 and an arm on leg joint 3: each is built as what it is.
TEST_F(RobotAssembly, OnePartAFrameFromTheBoardsLayoutThenTheArmPoseOnTheSixth) {
  MakeController();
  MakeHealth(3, 3);
  MakeEffects();
  const std::vector<TemplateRef> layout = {PartOf(Kind::Leg), PartOf(Kind::Arm), PartOf(Kind::Leg), PartOf(Kind::Arm),
                                           PartOf(Kind::Head)};
  const std::vector<int> mesh = {1, 0, 1, 1, 0};
  MakeBoard(layout, mesh);
  RobotController& robot = MakeRobot({.player = true, .x = -3});
  Show(robot);

  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Joints fill in index order: after frame 2, joints 0 and 1 hold a part and 2 to 4 are still
    // empty.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(PartOn(robot, j) != nullptr, j < frame) << "joint " << j;
    Transform& placed = *PartOn(robot, frame - 1);
    EXPECT_EQ(placed.object().name(), layout[static_cast<std::size_t>(frame - 1)]->path());
    EXPECT_EQ(ShownVariant(placed), mesh[static_cast<std::size_t>(frame - 1)]) << "the variant the board recorded";
    ExpectNear(placed.localPosition(), Vec3(0.0f), "on the joint itself");
    // The part template builds this capsule switched off, so assembly has to switch it on.
    EXPECT_TRUE(placed.object().GetComponent<CapsuleCollider>()->enabled()) << "ready to fight";
    EXPECT_FALSE(placed.Find("Glow")->object().activeSelf());
    if (frame < 5) {
      EXPECT_FALSE(SameRotation(PartOn(robot, 0)->localRotation(), Euler(0, 90, -180))) << "no arm pose yet";
    }
  }
  EXPECT_TRUE(SameRotation(PartOn(robot, 4)->localRotation(), Euler(-90, 0, 0))) << "the head part stands up";
  EXPECT_NE(PartOn(robot, 0)->object().GetComponent<LegComponent>(), nullptr);
  EXPECT_NE(PartOn(robot, 3)->object().GetComponent<ArmComponent>(), nullptr);

  Frames(1);
  EXPECT_TRUE(SameRotation(PartOn(robot, 0)->localRotation(), Euler(0, 90, -180)))
      << "the leg on arm joint 0 takes the arm pose";
  EXPECT_TRUE(SameRotation(PartOn(robot, 1)->localRotation(), Euler(0, -90, 180)))
      << "-180 and 180 about z are one turn";
  EXPECT_TRUE(SameRotation(PartOn(robot, 1)->localRotation(), Euler(0, -90, -180)));
  for (int j = 0; j < 5; ++j) EXPECT_EQ(JointOf(robot, j).childCount(), 1u) << "one part a joint";
}

TEST_F(RobotAssembly, TheRivalDrawsEveryJointFromItsPoolRepeatsAllowedAndFindsItsOpponent) {
  MakeServices();
  // A fixed seed makes the draws repeatable; that all three kinds turn up in 30 draws depends on
  // it.
  engine.SeedRandom(5);
  const std::vector<TemplateRef> pool = {PartOf(Kind::Arm), PartOf(Kind::Leg), PartOf(Kind::Head)};
  std::set<std::string> kinds;
  int repeats = 0;
  for (int round = 0; round < 6; ++round) {
    // Robots stay in the scene from round to round, so each stands 5 further along x, from 3 to
    // 28.
    RobotController& robot = MakeRobot({.player = false, .x = 3.0f + 5.0f * static_cast<float>(round), .pool = pool});
    Show(robot);
    Frames(6);
    std::set<std::string> here;
    for (int j = 0; j < 5; ++j) {
      Transform* part = PartOn(robot, j);
      ASSERT_NE(part, nullptr);
      const int variant = ShownVariant(*part);
      EXPECT_TRUE(variant == 0 || variant == 1) << "a variant of its own choosing, never the glow";
      kinds.insert(part->object().name());
      // insert reports false for a name this robot already has. Five joints with three names give
      // at least 2 repeats a robot, so at least 12 over the six rounds.
      if (!here.insert(part->object().name()).second) ++repeats;
    }
    EXPECT_TRUE(SameRotation(PartOn(robot, 4)->localRotation(), Euler(-90, 0, 0)))
        << "whatever kind sits on the head joint";
  }
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_GT(repeats, 0) << "five joints from three templates repeat";

  RobotController& mine = MakeRobot({.player = true, .x = -3});
  Show(mine);
  Frames(1);
  ASSERT_TRUE(mine.LookTarget);
  EXPECT_NE(mine.LookTarget->object().GetComponentInParent<RobotController>(), &mine) << "another robot's head joint";
  // With six rivals standing there, the test leaves open which one is picked, but the target must
  // be the head that its own robot reports.
  EXPECT_EQ(mine.LookTarget.Get(), mine.LookTarget->object().GetComponentInParent<RobotController>()->GetHead());
}

}  // namespace
