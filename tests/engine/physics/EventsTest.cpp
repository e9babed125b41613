/*
 * Checks when trigger and contact callbacks fire, who hears them and what a handler may do to the
 * scene while they are being delivered. Listener components record what reaches their object, and
 * the tests compare whole lists, so an extra event fails as surely as a missing one. An event
 * marks the beginning of a touch, is told to both sides, and reaches the collider's own object as
 * well as the object that carries its body. The later tests have a handler destroy, hide,
 * re-parent or load in the middle of delivery and then check the events that were still due.
 */
#include <optional>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalkable.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
class PhysicsEvents : public PhysicsTest {};
}  // namespace

TEST_F(PhysicsEvents, SphereFallingThroughATriggerEntersOnceAndBothSidesHearIt) {
  SceneObject& gate = Make("gate", {0, 0, 0});
  Box(gate, {2, 0.5f, 2}, true);
  auto& gateEars = gate.AddComponent<Listener>();
  SceneObject& ball = Make("ball", {0, 2, 0});
  Sphere(ball, 0.25f);
  Body(ball);
  auto& ballEars = ball.AddComponent<Listener>();

  // These 1.2 s take the ball through the whole gate. It overlaps the gate for several steps, yet
  // each side may record one name only.
  Frames(60);  // falls through the gate and well below it, several steps inside it

  EXPECT_LT(ball.transform().position().y, -3.0f) << "a trigger pushes nothing";
  EXPECT_EQ(gateEars.triggers, (std::vector<std::string>{"ball"}));
  EXPECT_EQ(ballEars.triggers, (std::vector<std::string>{"gate"}));
  EXPECT_TRUE(gateEars.contacts.empty());
  EXPECT_TRUE(ballEars.contacts.empty());
}

TEST_F(PhysicsEvents, EachEntryIntoATriggerCountsOnceEvenForKinematicBodies) {
  SceneObject& base = Make("base", {0, 0, 0});
  Box(base, {2, 2, 2}, true);
  auto& ears = base.AddComponent<Listener>();
  SceneObject& runner = Make("runner", {-5, 0, 0});
  Sphere(runner, 0.5f);
  Body(runner, /*kinematic=*/true);

  const float path[] = {-5, -1, 0, 0.5f, 5, 0, 0};  // in, stay, out, in again, stay
  // The box reaches 1 from its centre and the sphere 0.5, so they overlap while x is within 1.5 of
  // 0. Of the seven positions, -1 and the first 0 after 5 begin a touch; the others continue one
  // or are outside.
  for (float x : path) {
    runner.transform().SetPosition({x, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(ears.triggers, (std::vector<std::string>{"runner", "runner"}));
}

// As runners move: kinematic bodies whose objects their navigation agents place, each
// running a path toward the other's start; a capsule as wide as the agent.
TEST_F(PhysicsEvents, TwoRunnersDrivenByAgentsIntoEachOtherEachHearOneContactWithPoints) {
  SceneObject& floor = Make("floor", {0, -0.1f, 0});
  // The floor is there for navigation and has no collider, so each contact recorded below can only
  // come from the other runner.
  floor.AddComponent<NavWalkable>().SetSize({20, 0.2f, 20});
  auto runner = [&](const char* name, float x) -> SceneObject& {
    SceneObject& o = Make(name, {x, 0, 0});
    o.SetLayer(3);
    auto& c = o.AddComponent<CapsuleCollider>();
    c.SetRadius(0.5f);
    c.SetHeight(2.0f);
    // With height 2 and its centre at 1, the capsule stands on y = 0, where the agent keeps the
    // object's origin.
    c.SetCenter({0, 1, 0});
    Body(o, /*kinematic=*/true);
    o.AddComponent<NavAgent>().SetRadius(0.5f);
    return o;
  };
  SceneObject& a = runner("a", -4.0f);
  SceneObject& b = runner("b", 4.0f);
  auto& aEars = a.AddComponent<Listener>();
  auto& bEars = b.AddComponent<Listener>();
  Frames(1);
  ASSERT_TRUE(a.GetComponent<NavAgent>()->SetDestination({4, 0, 0}));
  ASSERT_TRUE(b.GetComponent<NavAgent>()->SetDestination({-4, 0, 0}));

  // Stops at the first contact so that its points can be compared with where the runners are at
  // that moment. The limit of 300 frames ends the loop if they never meet.
  for (int i = 0; i < 300 && aEars.contacts.empty(); ++i) Frames(1);

  // Both sides must have heard it within the same frame; these checks also guard the indexing
  // below.
  ASSERT_EQ(aEars.contacts.size(), 1u);
  ASSERT_EQ(bEars.contacts.size(), 1u);
  const Contact& ca = aEars.contacts[0];
  EXPECT_EQ(ca.otherObject.Get(), &b);
  // Each side gets the contact from its own point of view: the collider is the listener's, the
  // other one is what it met.
  EXPECT_EQ(ca.other.Get(), b.GetComponent<Collider>());
  EXPECT_EQ(ca.collider.Get(), a.GetComponent<Collider>());
  EXPECT_EQ(ca.otherLayer, 3);
  EXPECT_EQ(ca.otherBody.Get(), b.GetComponent<RigidBody>());
  const Vec3 bToA = a.transform().position() - b.transform().position();
  ASSERT_GT(ca.pointCount, 0);
  EXPECT_LT(std::abs(ca.points[0].point.x - (a.transform().position().x + b.transform().position().x) * 0.5f), 0.3f)
      << "the runners meet between them";
  EXPECT_GT(glm::dot(ca.points[0].normal, bToA), 0.0f) << "the normal points from the other runner towards this one";
  ASSERT_GT(bEars.contacts[0].pointCount, 0);
  // The same touch seen from the other side, so its normal points the opposite way.
  EXPECT_LT(glm::dot(bEars.contacts[0].points[0].normal, bToA), 0.0f);
  EXPECT_EQ(bEars.contacts[0].otherObject.Get(), &a);
  Frames(60);  // still pressed together or passing: touching goes on, it does not begin again
  EXPECT_EQ(aEars.contacts.size(), 1u);
}

TEST_F(PhysicsEvents, KinematicRunnerEntersACarsKinematicTrigger) {
  SceneObject& car = Make("car", {0, 0, 10});
  // The car's own object has no collider. Its body is what makes the bumper's trigger report to
  // the car's listener.
  Body(car, /*kinematic=*/true);
  SceneObject& bumper = Make("bumper", {0, 0.5f, 0}, &car.transform());
  Box(bumper, {2, 1, 1}, true);
  auto& carEars = car.AddComponent<Listener>();
  SceneObject& runner = Make("runner", {0, 0.5f, 0});
  Sphere(runner, 0.4f);
  Body(runner, true);
  auto& runnerEars = runner.AddComponent<Listener>();

  // The car moves 0.4 m a step, and the bumper and the runner overlap while they are within 0.5 +
  // 0.4 = 0.9 m along z. That holds for five steps, from z = 0.8 to -0.8, so the entry cannot be
  // jumped over and must not be repeated.
  for (int i = 0; i < 40; ++i) {
    car.transform().SetPosition({0, 0, 10 - 0.4f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_EQ(carEars.triggers, (std::vector<std::string>{"runner"})) << "the car's root hears its child trigger";
  // The runner is told about the collider it entered, so it hears the bumper's name and not the
  // car's.
  EXPECT_EQ(runnerEars.triggers, (std::vector<std::string>{"bumper"}));
}

TEST_F(PhysicsEvents, RestingOnTheFloorBeginsOneContactNotOnePerStep) {
  Floor();
  // The ball starts 0.1 above its resting height, so the touch begins during the run and then
  // lasts for most of its three seconds.
  SceneObject& ball = Make("ball", {0, 0.6f, 0});
  Sphere(ball, 0.5f);
  Body(ball);
  auto& ears = ball.AddComponent<Listener>();
  Frames(150);
  ASSERT_EQ(ears.contacts.size(), 1u);
  EXPECT_EQ(ears.contacts[0].otherObject->name(), "floor");
  EXPECT_TRUE(ears.contacts[0].otherBody.IsEmpty()) << "the floor is static";
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  ASSERT_GT(ears.contacts[0].pointCount, 0);
  // The normal points from the floor to the ball, which is up, and the contact point is on the
  // floor's surface at y = 0.
  EXPECT_GT(ears.contacts[0].points[0].normal.y, 0.99f);
  EXPECT_NEAR(ears.contacts[0].points[0].point.y, 0.0f, 0.02f);
}

TEST_F(PhysicsEvents, ContactsOfChildCollidersReachTheBodyOnTheRoot) {
  Floor();
  SceneObject& robot = Make("robot", {0, 3, 0});
  Body(robot);
  auto& controller = robot.AddComponent<Listener>();
  // The leg hangs 1 below the root and has radius 0.3. When the sphere rests on the floor the root
  // is at 1.3, which is checked at the end.
  SceneObject& leg = Make("leg", {0, -1, 0}, &robot.transform());
  leg.SetLayer(6);
  Sphere(leg, 0.3f);
  auto& legEars = leg.AddComponent<Listener>();

  Frames(100);
  ASSERT_EQ(controller.contacts.size(), 1u);
  // The root's listener is told which of the body's colliders touched, so the contact names the
  // leg's.
  EXPECT_EQ(controller.contacts[0].collider.Get(), leg.GetComponent<Collider>());
  EXPECT_EQ(controller.contacts[0].otherObject->name(), "floor");
  EXPECT_EQ(legEars.contacts.size(), 1u) << "the collider's own object hears it too";
  EXPECT_NEAR(robot.transform().position().y, 1.3f, 0.03f) << "the child's sphere carries the root";
}

TEST_F(PhysicsEvents, TheLayerMatrixDecidesWhoMeetsWhom) {
  Floor().SetLayer(5);
  // Set for the pair 3 and 5 and read back below as 5 and 3: the order of the two layers does not
  // matter. Layer 4 is left at its default and still meets the floor.
  world().SetLayersCollide(3, 5, false);
  SceneObject& ghost = Make("ghost", {-2, 1, 0});
  ghost.SetLayer(3);
  Sphere(ghost, 0.5f);
  Body(ghost);
  SceneObject& solid = Make("solid", {2, 1, 0});
  solid.SetLayer(4);
  Sphere(solid, 0.5f);
  Body(solid);
  Frames(60);
  EXPECT_LT(ghost.transform().position().y, -1.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
  EXPECT_FALSE(world().LayersCollide(5, 3));
  EXPECT_TRUE(world().LayersCollide(4, 5));
}

namespace {
// The order has to match the table of names below, which is indexed by the value; a new action
// needs a name at the same place.
enum class Act { DestroyOther, HideOther, HideSelf, DisableOtherCollider, AddBodyToOther, LoadScene };

std::string ActName(const ::testing::TestParamInfo<Act>& info) {
  static const char* const names[] = {"DestroyOther",         "HideOther",      "HideSelf",
                                      "DisableOtherCollider", "AddBodyToOther", "LoadScene"};
  return names[static_cast<int>(info.param)];
}
}  // namespace

class PhysicsCallbackAction : public PhysicsTest, public ::testing::WithParamInterface<Act> {};

// Two balls enter one trigger in the same step; the trigger's first callback acts on what it
// met. Whatever it does, the frame goes on, and events for objects it took away are skipped.
TEST_P(PhysicsCallbackAction, ActingInsideACallbackIsSafe) {
  const Act act = GetParam();
  // Gives the LoadScene case a scene to go to. The other actions never ask for one.
  engine.SetSceneProvider([](int, std::string&) -> std::optional<SceneRecipe> {
    return SceneRecipe{"next", [](Scene& s) { s.CreateDormant("fresh"); }};
  });
  SceneObject& gate = Make("gate", {0, 0, 0});
  Box(gate, {6, 0.5f, 2}, true);
  auto& gateEars = gate.AddComponent<Listener>();
  // Weak references, because some actions destroy a ball: its reference then yields null where a
  // plain pointer would dangle.
  std::vector<Ref<Listener>> ballEars;
  std::vector<Ref<SceneObject>> balls;
  // Both balls start at the same height within the gate's span of -3 to 3, so they fall alike and
  // reach it together.
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& ball = Make(x < 0 ? "left" : "right", {x, 1, 0});
    Sphere(ball, 0.25f);
    Body(ball);
    ballEars.emplace_back(ball.AddComponent<Listener>());
    balls.emplace_back(ball);
  }
  bool acted = false;
  gateEars.onTrigger = [&](Collider& other) {
    // Later triggers are still recorded by the listener, but the action is carried out for the
    // first one only.
    if (acted) return;
    acted = true;
    SceneObject& o = other.object();
    switch (act) {
      case Act::DestroyOther: Destroy(o); break;
      case Act::HideOther: o.SetActive(false); break;
      case Act::HideSelf: gate.SetActive(false); break;
      case Act::DisableOtherCollider: other.SetEnabled(false); break;
      case Act::AddBodyToOther: {
        // Its body moves to a new root that takes the ball's collider: the robot falling apart.
        SceneObject& piece = engine.scene().CreateObject("piece");
        // The piece is put where the ball is before taking it as a child, so the blast 1 below
        // pushes it straight up.
        piece.transform().SetPosition(o.transform().position());
        o.transform().SetParent(&piece.transform());
        // With the ball's own body off, its collider looks further up and finds the body about to
        // be added to the piece.
        o.GetComponent<RigidBody>()->SetEnabled(false);
        piece.AddComponent<RigidBody>().AddExplosion(
            {5.0f, piece.transform().position() + Vec3(0, -1, 0), 5.0f, 0.0f, PushMode::Impulse});
        break;
      }
      case Act::LoadScene: engine.LoadScene(1); break;
    }
  };

  Frames(40);

  // The gate, the balls and their listeners belonged to the scene that was replaced, so nothing
  // below may be touched in this case.
  if (act == Act::LoadScene) {
    EXPECT_EQ(engine.scene().name(), "next");
    return;
  }
  ASSERT_TRUE(acted);
  // A gate that hides itself gets no second callback. In the other cases the second ball's entry
  // still arrives.
  const std::size_t expectedAtGate = act == Act::HideSelf ? 1u : 2u;
  EXPECT_EQ(gateEars.triggers.size(), expectedAtGate);
  // The ball the callback acted on is the first one the gate heard.
  const bool leftFirst = gateEars.triggers[0] == "left";
  Listener* first = ballEars[leftFirst ? 0 : 1].Get();
  Listener* second = ballEars[leftFirst ? 1 : 0].Get();
  ASSERT_NE(second, nullptr);
  switch (act) {
    case Act::DestroyOther:
    case Act::HideOther:
    case Act::DisableOtherCollider:
      // Only destruction empties the reference. A hidden ball, or one with its collider off, still
      // exists and must simply have heard nothing.
      EXPECT_EQ(balls[leftFirst ? 0 : 1].Get() == nullptr, act == Act::DestroyOther);
      if (first) {
        EXPECT_TRUE(first->triggers.empty()) << "its own side of the event is skipped";
      }
      // What happened to the first ball must not cost the second one its own event.
      EXPECT_EQ(second->triggers, (std::vector<std::string>{"gate"}));
      break;
    case Act::HideSelf:
      EXPECT_TRUE(first->triggers.empty());
      EXPECT_TRUE(second->triggers.empty()) << "the hidden gate is out of the world";
      break;
    case Act::AddBodyToOther:
      EXPECT_EQ(first->triggers, (std::vector<std::string>{"gate"})) << "its collider's own object still hears it";
      {
        Collider* moved = balls[leftFirst ? 0 : 1]->GetComponent<Collider>();
        // The collider must have a body before the name of that body's object can be read.
        ASSERT_NE(moved->attachedBody(), nullptr);
        EXPECT_EQ(moved->attachedBody()->object().name(), "piece") << "the new body took the collider";
        EXPECT_EQ(world().bodyCount(), 2u) << "the other ball's and the piece's";
      }
      break;
    case Act::LoadScene: break;
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, PhysicsCallbackAction,
                         ::testing::Values(Act::DestroyOther, Act::HideOther, Act::HideSelf, Act::DisableOtherCollider,
                                           Act::AddBodyToOther, Act::LoadScene),
                         ActName);

// A robot struck inside a contact callback falls apart there and then: each of its child
// pieces leaves it with a body of its own and a blast that acts as a force over the next step
// only. The step that brought the contact is over, so nothing of it sees the new bodies.
TEST_F(PhysicsEvents, BodiesMadeInsideAContactCallbackTakeTheirForceOverTheNextStepOnly) {
  SceneObject& robot = Make("robot", {0, 0, 0});
  // This sphere is the one the fist hits. The arms are 2 m above it, out of the fist's way, but
  // belong to the robot's body until the callback frees them.
  Sphere(robot, 0.5f);
  Body(robot, false, /*gravity=*/false);
  std::vector<SceneObject*> pieces;
  for (float x : {-1.0f, 1.0f}) {
    pieces.push_back(&Make(x < 0 ? "arm0" : "arm1", {x, 2, 0}, &robot.transform()));
    Sphere(*pieces.back(), 0.2f);
  }
  SceneObject& fist = Make("fist", {0, 0, -3});
  Sphere(fist, 0.3f);
  // The gap is 3 - 0.3 - 0.5 = 2.2 m, so at 10 m/s the fist arrives after about 11 steps, well
  // within the 60 frames allowed.
  Body(fist, false, false).SetVelocity({0, 0, 10});
  auto& ears = robot.AddComponent<Listener>();
  const float force = 5.0f, radius = 5.0f;
  std::int64_t brokeAt = -1;
  ears.onContact = [&](const Contact&) {
    // The break-up runs once: a second run would add another body to each piece.
    if (brokeAt >= 0) return;
    brokeAt = engine.time().physicsStepCount;
    const Vec3 centre = robot.transform().position() - Vec3(0, 1, 0);
    for (SceneObject* p : pieces) {
      // Leaving the robot comes first, so that the new body is the piece's own and the piece no
      // longer moves with the robot.
      p->transform().SetParent(nullptr);
      RigidBody& body = p->AddComponent<RigidBody>();
      // Without gravity the blast is the one thing that can change a piece's velocity, so it can
      // be measured exactly.
      body.SetUseGravity(false);
      body.SetInterpolate(true);
      body.AddExplosion({force, centre, radius, 0.0f, PushMode::Force});
    }
  };
  while (brokeAt < 0 && engine.time().frameCount < 60) Frames(1);
  ASSERT_GE(brokeAt, 0) << "the fist reached the robot";
  for (SceneObject* p : pieces) {
    EXPECT_EQ(p->GetComponent<Collider>()->attachedBody(), p->GetComponent<RigidBody>());
    // The frame that delivered the contact has ended and the velocity is still zero: the force was
    // stored, not applied after the fact.
    ExpectNear(p->GetComponent<RigidBody>()->velocity(), Vec3(0.0f), "the force waits for the next step");
  }
  Frames(1);
  std::vector<Vec3> after;
  for (SceneObject* p : pieces) {
    const Vec3 away = p->transform().position() - (robot.transform().position() - Vec3(0, 1, 0));
    // A piece is 1 to the side of the blast and 3 above it, so its distance is about 3.16 and the
    // falloff 0.37. That gives a speed of 5 * 0.37 * 0.02, or about 0.037.
    const float falloff = 1.0f - glm::length(away) / radius;
    after.push_back(p->GetComponent<RigidBody>()->velocity());
    // The centre is worked out again from where the robot is now, not from where it was in the
    // callback, so the result can differ slightly; the tolerance here is twice the default.
    ExpectNear(after.back(), glm::normalize(away) * (force * falloff * kStep), "F / m over one step", 2e-3f);
  }
  Frames(5);
  // A force that stayed on would add about 0.037 with each step, far beyond the tolerance after
  // five of them.
  for (std::size_t i = 0; i < pieces.size(); ++i)
    ExpectNear(pieces[i]->GetComponent<RigidBody>()->velocity(), after[i], "and no more after it");
  EXPECT_EQ(world().bodyCount(), 4u) << "robot, fist and the two pieces";
}
