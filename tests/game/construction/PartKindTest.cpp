/*
 * Checks which child a robot part shows and which colliders it keeps once it fights. Init picks
 * the visible variant, either drawn at random for -1 or given by index, and leaves the glow, the
 * last child, out of the draw. InitOnBattle then hides the glow and decides from the part's parent
 * whether its sphere colliders stay enabled. The tests build parts and a bare robot in code and
 * read the result from the scene objects.
 */
#include <set>
#include <stdexcept>
#include <vector>

#include "game/battle/RobotController.h"
#include "tests/game/run/parts/PartsFixture.h"

using namespace parts_test;

namespace {

RobotPartKind& KindComponent(SceneObject& part) { return *part.GetComponent<RobotPartKind>(); }

std::vector<int> ActiveChildren(const Transform& t) {
  std::vector<int> on;
  for (std::size_t i = 0; i < t.childCount(); ++i)
    if (t.GetChild(i).object().activeSelf()) on.push_back(static_cast<int>(i));
  return on;
}

class PartKindTest : public PartsTest {
 protected:
  // A battle robot whose five joints are its children: arms 0 and 1, legs 2 and 3, head 4.
  RobotController& MakeRobot() {
    SceneObject& o = engine.scene().CreateObject("Robot");
    auto& robot = o.AddComponent<RobotController>();
    std::vector<Ref<Transform>> joints;
    for (int i = 0; i < 5; ++i) {
      SceneObject& joint = engine.scene().CreateObject("Joint" + std::to_string(i), &o.transform());
      // The robot's list holds the sockets, one level below the joints, and parts are attached to
      // a socket. Joint i is also child i of the robot, which the battle test uses to find it.
      joints.emplace_back(engine.scene().CreateObject("Socket", &joint.transform()).transform());
    }
    SetField(robot, "_joints", joints);
    return robot;
  }
};

TEST_F(PartKindTest, ARandomVariantIsNeverTheLastChildAndAGivenOneIsShownExactly) {
  // The fixed seed makes the draws repeatable. Sixty draws over three variants would miss one with
  // a chance of about 1 in 10 billion, so the full set can be expected.
  engine.SeedRandom(11);
  for (KindOf kind : {KindOf::Head, KindOf::Arm, KindOf::Leg}) {
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      SceneObject& part = MakePart(kind);
      KindComponent(part).Init(-1);
      const std::vector<int> on = ActiveChildren(part.transform());
      ASSERT_EQ(on.size(), 2u) << "one variant and the glow";
      EXPECT_EQ(on[0], KindComponent(part).MeshIndex());
      seen.insert(on[0]);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "three variants, the glow child never drawn";

    SceneObject& exact = MakePart(kind);
    KindComponent(exact).Init(2);
    EXPECT_EQ(ActiveChildren(exact.transform()), (std::vector<int>{2, 3}));
    EXPECT_EQ(KindComponent(exact).MeshIndex(), 2);
  }
  // No variants, so the glow is the only child.
  SceneObject& single = MakePart(KindOf::Arm, Vec3(0.0f), nullptr, 0);
  KindComponent(single).Init(-1);
  EXPECT_EQ(KindComponent(single).MeshIndex(), 0) << "with one child the draw is 0";
  // Three variants and the glow take indices 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(KindComponent(MakePart()).Init(4), std::out_of_range);
}

TEST_F(PartKindTest, OnTheBattleRobotOnlyAPartOnTheHeadJointOrALoosePartLosesItsSpheres) {
  RobotController& robot = MakeRobot();
  struct Case {
    KindOf kind;
    int joint;  // -1: no parent
    bool spheresKept;
  };
  // The joint decides, not the kind: an arm on joint 4 loses its spheres, while a head on joint 0
  // keeps them.
  const Case cases[] = {
      {KindOf::Head, 4, false}, {KindOf::Arm, 4, false}, {KindOf::Leg, 4, false}, {KindOf::Head, 0, true},
      {KindOf::Head, 2, true},  {KindOf::Arm, 1, true},  {KindOf::Leg, 3, true},  {KindOf::Head, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " on joint " + std::to_string(c.joint));
    Transform* socket =
        c.joint < 0 ? nullptr : &robot.transform().GetChild(static_cast<std::size_t>(c.joint)).GetChild(0);
    SceneObject& part = MakePart(c.kind, Vec3(0.0f), socket);
    part.AddComponent<SphereCollider>();  // a second sphere: every one goes or stays together
    KindComponent(part).Init(1);
    KindComponent(part).InitOnBattle();
    EXPECT_FALSE(part.transform().Find("Glow")->object().activeSelf()) << "the highlight goes";
    EXPECT_TRUE(part.GetComponent<CapsuleCollider>()->enabled()) << "the solid capsule fights";
    std::vector<SphereCollider*> spheres;
    part.GetComponents(spheres);
    ASSERT_EQ(spheres.size(), 2u);
    for (SphereCollider* s : spheres) EXPECT_EQ(s->enabled(), c.spheresKept);
  }
  // Unlike a part with no parent, which just loses its spheres, one under a parent that is no
  // robot must throw.
  SceneObject& shelf = engine.scene().CreateObject("Shelf");
  SceneObject& stray = MakePart(KindOf::Arm, Vec3(0.0f), &shelf.transform());
  EXPECT_THROW(KindComponent(stray).InitOnBattle(), std::logic_error)
      << "a parent without a robot has no head joint to test";
}

}  // namespace
