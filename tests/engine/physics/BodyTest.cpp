/*
 * Checks how rigid bodies answer impulses, forces, drag, gravity and friction, and how bodies and
 * colliders are rebound when game code moves, re-parents, disables, destroys or keeps objects. The
 * tests build a small scene with the fixture's helpers, run a known number of 0.02 s steps and
 * compare velocities and positions with values worked out by hand. Checks made with no frame after
 * a change show that the change took effect at once, not at the next step. Two small behaviours
 * carry such changes into the middle of a frame, where the engine is still running its callbacks.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
class PhysicsBody : public PhysicsTest {
 protected:
  // With gravity off and nothing to land on, the body's velocity changes only through what the
  // test does to it, so exact values can be expected.
  RigidBody& Floating(const std::string& name, const Vec3& p, float mass = 1.0f) {
    SceneObject& o = Make(name, p);
    Sphere(o, 0.25f);
    RigidBody& b = Body(o, false, /*gravity=*/false);
    b.SetMass(mass);
    return b;
  }
};
}  // namespace

TEST_F(PhysicsBody, ExplosionPushesAwayFromItsCentreFallingOffWithDistance) {
  RigidBody& near = Floating("near", {1, 0, 0});
  RigidBody& mid = Floating("mid", {0, 0, -2}, 2.0f);
  RigidBody& far = Floating("far", {0, 4, 0});
  // The blast's values are strength, centre, radius, upwards modifier and mode. Strength falls off
  // linearly as 1 - distance / radius: at distance 1 of 3 the near body gets 6 * 2/3 = 4, the mid
  // one at distance 2 gets 6 * 1/3 = 2, and the far one at 4 is outside and gets nothing.
  for (RigidBody* b : {&near, &mid, &far}) b->AddExplosion({6.0f, {0, 0, 0}, 3.0f, 0.0f, PushMode::Impulse});

  // No frame has run yet: an impulse shows in the velocity as soon as it is added. The mid body
  // weighs 2, so its share of 2 becomes a speed of 1.
  ExpectNear(near.velocity(), {6.0f * (1 - 1 / 3.0f), 0, 0});
  ExpectNear(mid.velocity(), {0, 0, -6.0f * (1 - 2 / 3.0f) / 2.0f}, "an impulse is shared by the mass");
  ExpectNear(far.velocity(), {0, 0, 0}, "beyond the radius");

  // As a continuous force it acts over one step: dv = F / m * dt.
  RigidBody& pushed = Floating("pushed", {0, 0, 10});
  // The centre is 1 below the body with radius 5, so the force is 5 * 4/5 = 4 straight up. Over
  // one step of 0.02 s it gives a speed of 0.08.
  pushed.AddExplosion({5.0f, {0, -1, 10}, 5.0f, 0.0f, PushMode::Force});
  Frames(1);
  ExpectNear(pushed.velocity(), {0, 5.0f * (1 - 1 / 5.0f) * kStep, 0});
  const float y0 = pushed.position().y;
  Frames(5);
  EXPECT_GT(pushed.position().y, y0) << "and the body keeps moving away";
}

TEST_F(PhysicsBody, UpwardsModifierLiftsBodiesLevelWithTheCentre) {
  RigidBody& b = Floating("b", {2, 0, 0});
  // A radius of 0 switches the falloff off. The modifier of 2 lowers the spot the push comes from
  // to (0, -2, 0), so the body at (2, 0, 0) is pushed along (2, 2, 0): equal x and y, about 0.707
  // each, with a total length of 1.
  b.AddExplosion({1.0f, {0, 0, 0}, 0.0f, 2.0f, PushMode::Impulse});
  const Vec3 v = b.velocity();
  EXPECT_GT(v.x, 0.0f);
  EXPECT_NEAR(v.y, v.x, 1e-4f) << "pushed away from a spot 2 below the centre, at full force without a radius";
  EXPECT_NEAR(glm::length(v), 1.0f, 1e-4f);
}

TEST_F(PhysicsBody, AnImpulseWakesABodyThatFellAsleep) {
  Floor();
  SceneObject& crate = Make("crate", {0, 0.5f, 0});
  Box(crate, {1, 1, 1});
  RigidBody& body = Body(crate);
  // 200 steps are four seconds, well past the two seconds of rest the body needs to fall asleep.
  Frames(200);
  ASSERT_TRUE(body.IsSleeping()) << "at rest for more than two seconds";
  // Taken by value before the push, since the crate's position is read again after it has slid.
  const Vec3 before = crate.transform().position();
  body.AddImpulse({3, 0, 0});
  // At mass 1 the impulse gives 3 m/s, or 0.6 m in these 0.2 s without friction. The limit of 0.3
  // m below leaves room for what the floor takes away.
  Frames(10);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(crate.transform().position().x, before.x + 0.3f);
}

TEST_F(PhysicsBody, ImpulseAtAPointAlsoSpins) {
  RigidBody& b = Floating("b", {0, 0, 0});
  // The impulse along z acts 1 m to the side of the centre along x, so it has a lever arm and
  // turns the body about the y axis as well as moving it.
  b.AddImpulseAt({0, 0, 1}, {1, 0, 0});
  EXPECT_GT(b.velocity().z, 0.0f);
  EXPECT_GT(glm::length(b.angularVelocity()), 0.1f);
}

TEST_F(PhysicsBody, BodyAddedAtRunTimeTakesItsObjectsAndChildrensColliders) {
  SceneObject& robot = Make("robot", {0, 2, 0});
  // The body exists before the colliders further down, which have to find it through their
  // parents: the joint one level up, the part two. In world space the joint is at (1, 2, 0) and
  // the part at (1.5, 2, 0).
  RigidBody& robotBody = Body(robot, false, /*gravity=*/false);
  SceneObject& joint = Make("joint", {1, 0, 0}, &robot.transform());
  Sphere(joint, 0.2f);
  SceneObject& part = Make("part", {0.5f, 0, 0}, &joint.transform());
  Sphere(part, 0.3f);
  Frames(1);
  EXPECT_EQ(joint.GetComponent<Collider>()->attachedBody(), &robotBody);
  EXPECT_EQ(part.GetComponent<Collider>()->attachedBody(), &robotBody);

  // The robot falls apart: the joint leaves, gets its own body and is blown away.
  joint.transform().SetParent(nullptr);
  // The joint kept its world position when it left the robot. The new body takes the joint's own
  // collider and that of the part still parented to it, so both must let go of the robot's body.
  RigidBody& jointBody = joint.AddComponent<RigidBody>();
  jointBody.SetInterpolate(true);
  // The blast starts at (0, 1, 0) and the joint is at (1, 2, 0), so the push goes up and along +x.
  // As a force it has no effect until the frames below run.
  jointBody.AddExplosion({50.0f, robot.transform().position() + Vec3(0, -1, 0), 5.0f, 0.0f, PushMode::Force});
  // No frame runs between adding the body and these checks, so a collider's attached body has to
  // be current as soon as it is asked for.
  EXPECT_EQ(joint.GetComponent<Collider>()->attachedBody(), &jointBody);
  EXPECT_EQ(part.GetComponent<Collider>()->attachedBody(), &jointBody);
  RaycastHit hit;
  // At x = 1.5 the ray meets just the part, whose radius of 0.3 covers x from 1.2 to 1.8; the
  // joint's sphere ends at 1.2. The hit names the part as the object but the joint's body as the
  // body.
  ASSERT_TRUE(world().Raycast({{1.5f, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object.Get(), &part);
  EXPECT_EQ(hit.body.Get(), &jointBody);

  Frames(30);
  EXPECT_LT(joint.transform().position().y, 2.0f) << "it falls under gravity";
  EXPECT_GT(joint.transform().position().x, 1.0f) << "away from the blast";
  // The joint may turn while it falls, so the part is compared with its offset carried through the
  // joint's transform, not with a fixed world offset.
  ExpectNear(part.transform().position(), joint.transform().TransformPoint({0.5f, 0, 0}));
  ExpectNear(robot.transform().position(), {0, 2, 0}, "the robot's own body lost those colliders");
}

TEST_F(PhysicsBody, InterpolationShowsAPoseBetweenStepsAndSimulatesFromTheRealOne) {
  RigidBody& b = Floating("b", {0, 0, 0});
  b.SetInterpolate(true);
  b.SetVelocity({1, 0, 0});
  Transform& t = b.transform();
  Frames(2);  // two steps
  // The body's position is the simulated one, while the transform shows a blend of the previous
  // and the current step. After two steps at 1 m/s these are 0.02 and 0.04, and with no time left
  // over the blend is exactly the previous one.
  const float simulated = b.position().x;
  EXPECT_NEAR(simulated, 2 * kStep, 1e-4f);
  EXPECT_NEAR(t.position().x, kStep, 1e-4f) << "shows the previous step at alpha 0";

  // The step brings the simulated x to 0.06. Half a step remains, so the transform is halfway
  // between 0.04 and 0.06, at 0.05.
  engine.Frame(1.5f * kStep);  // one step, half a step left over
  EXPECT_NEAR(b.position().x, 3 * kStep, 1e-4f);
  EXPECT_NEAR(t.position().x, 2.5f * kStep, 1e-4f);
  // The half step left from the last frame and this half make one whole step. Had the shown pose
  // of 0.05 been fed back into the simulation, the body would now be at 0.07 instead of 0.08.
  engine.Frame(0.5f * kStep);  // one more step, nothing left over
  EXPECT_NEAR(b.position().x, 4 * kStep, 1e-4f) << "steps go on from the simulated pose, not the shown one";
  EXPECT_NEAR(t.position().x, 3 * kStep, 1e-4f);

  // A teleport by game code: the body goes on from there, keeping its velocity.
  t.SetPosition({10, 0, 0});
  // The step starts from the teleported pose and adds 0.02 of motion. The previous pose has to be
  // replaced too, or the transform would show a blend with a place near the origin.
  Frames(1);
  EXPECT_NEAR(b.position().x, 10 + kStep, 1e-4f);
  EXPECT_NEAR(t.position().x, 10, 1e-4f) << "interpolation starts again from the teleport";
  ExpectNear(b.velocity(), {1, 0, 0});
}

TEST_F(PhysicsBody, WritingBackTheSamePoseIsNotATeleport) {
  RigidBody& b = Floating("b", {0, 0, 0});
  b.SetVelocity({1, 0, 0});
  // Each pass steps the body and then writes the transform's own value back. Ten steps at 1 m/s
  // must still add up to 0.2 m.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    b.transform().SetPosition(b.transform().position());  // a clamp that does not bite
  }
  EXPECT_NEAR(b.position().x, 10 * kStep, 1e-4f);
}

TEST_F(PhysicsBody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Floor();
  SceneObject& pusher = Make("pusher", {-3, 0.5f, 0});
  Box(pusher, {1, 1, 1});
  RigidBody& kb = Body(pusher, /*kinematic=*/true);
  SceneObject& ball = Make("ball", {0, 0.5f, 0});
  Sphere(ball, 0.5f);
  Body(ball);
  // The pusher moves 0.05 m a step, which is 2.5 m/s, and ends at x = -0.05 with its front face at
  // 0.45. It reaches the ball's near side at x = -0.5 about 40 steps in, so the ball has to give
  // way for the rest of the run.
  for (int i = 0; i < 60; ++i) {
    pusher.transform().SetPosition({-3 + 0.05f * static_cast<float>(i), 0.5f, 0});
    Frames(1);
  }
  ExpectNear(kb.position(), pusher.transform().position());
  EXPECT_GT(ball.transform().position().x, 0.3f);
  // On a dynamic body of mass 1 this would mean 100 m/s, or 2 m in the single step below, so a
  // push that got through could not go unnoticed.
  kb.AddImpulse({0, 100, 0});
  Frames(1);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f) << "pushes do not move kinematic bodies";
}

TEST_F(PhysicsBody, FrozenAxesAndGravityOff) {
  SceneObject& a = Make("a", {0, 5, 0});
  Sphere(a, 0.5f);
  RigidBody& frozen = Body(a);
  // Freezing y stops gravity and the upward half of the impulse below, yet leaves x free: 1 m/s
  // over 20 steps gives 0.4 m, above the 0.3 m asked for. There is no floor, so nothing else could
  // hold either ball up.
  frozen.SetFreeze(kFreezePositionY);
  SceneObject& c = Make("c", {3, 5, 0});
  Sphere(c, 0.5f);
  Body(c, false, /*gravity=*/false);
  frozen.AddImpulse({1, 1, 0});
  Frames(20);
  EXPECT_NEAR(a.transform().position().y, 5.0f, 1e-4f);
  EXPECT_GT(a.transform().position().x, 0.3f);
  EXPECT_NEAR(c.transform().position().y, 5.0f, 1e-4f);
  EXPECT_EQ(frozen.freeze(), kFreezePositionY);
}

TEST_F(PhysicsBody, DragSlowsABodyDown) {
  RigidBody& b = Floating("b", {0, 0, 0});
  b.SetDrag(1.0f);
  b.SetVelocity({1, 0, 0});
  Frames(50);  // one second
  // Drag 1 over one second leaves e^-1, about 0.368. Applied step by step as (1 - 0.02)^50 it
  // would leave 0.364, which the tolerance also accepts.
  EXPECT_NEAR(b.velocity().x, std::exp(-1.0f), 0.01f);
}

TEST_F(PhysicsBody, StaticColliderFollowsItsTransformAndWakesWhatRestsOnIt) {
  SceneObject& floor = Floor();
  SceneObject& crate = Make("crate", {0, 0.5f, 0});
  Box(crate, {1, 1, 1});
  RigidBody& body = Body(crate);
  Frames(200);
  // The crate must be asleep here, or the test would not show that moving the floor wakes it.
  ASSERT_TRUE(body.IsSleeping());
  // The floor's top goes from 0 to -5, so the crate's centre should come to rest at -4.5. A crate
  // left asleep would stay in the air at 0.5.
  floor.transform().SetPosition({0, -5.5f, 0});
  Frames(100);
  EXPECT_NEAR(crate.transform().position().y, -4.5f, 0.05f);
}

TEST_F(PhysicsBody, LeavingTheWorldIsImmediateAndComingBackWorks) {
  SceneObject& a = Make("a", {0, 0, 0});
  Sphere(a, 0.5f);
  RigidBody& body = Body(a, false, false);
  SceneObject& child = Make("child", {0, 2, 0}, &a.transform());
  // The trigger belongs to the body, yet it is counted as a world object of its own beside the one
  // for the body and its solid sphere.
  Sphere(child, 0.5f, /*trigger=*/true);
  Frames(1);
  EXPECT_EQ(world().bodyCount(), 1u);
  EXPECT_EQ(world().colliderCount(), 2u);
  EXPECT_EQ(world().bulletObjectCount(), 2u) << "the body and its riding trigger";

  // Hiding the parent takes the child's trigger out as well, and the counts are read without a
  // frame in between.
  a.SetActive(false);
  EXPECT_EQ(world().bodyCount(), 0u);
  EXPECT_EQ(world().colliderCount(), 0u);
  EXPECT_EQ(world().bulletObjectCount(), 0u);
  a.SetActive(true);
  Frames(1);
  EXPECT_EQ(world().bulletObjectCount(), 2u);

  // The body leaves at once, but its colliders stay in the world. After a frame the solid sphere
  // and the trigger are each a static object, which again makes 2, so the attached body is what
  // tells the two states apart.
  body.SetEnabled(false);
  EXPECT_EQ(world().bodyCount(), 0u);
  Frames(1);
  EXPECT_EQ(world().bulletObjectCount(), 2u) << "without the body both colliders are static";
  EXPECT_EQ(a.GetComponent<Collider>()->attachedBody(), nullptr);
  body.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(world().bulletObjectCount(), 2u);

  engine.Destroy(a);
  EXPECT_EQ(world().colliderCount(), 0u);
  EXPECT_EQ(world().bulletObjectCount(), 0u);
}

namespace {
// Destroys its target during a frame and looks along a ray before the frame ends.
class Wrecker : public Behaviour {
 public:
  // The counts and the ray are taken right around the destruction, inside the same callback, so
  // nothing done at the end of the frame can help them.
  void OnFrame() override {
    if (!target) return;
    countBefore = PhysicsWorld::Of(object().scene()).bulletObjectCount();
    Destroy(*target);
    RaycastHit hit;
    hitAfter = PhysicsWorld::Of(object().scene()).Raycast({{0, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit);
    countAfter = PhysicsWorld::Of(object().scene()).bulletObjectCount();
    // Cleared so that later frames do nothing and never touch the destroyed object.
    target = nullptr;
  }
  SceneObject* target = nullptr;
  std::size_t countBefore = 0, countAfter = 0;
  // Starts as true, so the test fails if the behaviour never got to act.
  bool hitAfter = true;
};
}  // namespace

TEST_F(PhysicsBody, DestroyDuringAFrameTakesTheObjectAndItsChildrenOutAtOnce) {
  SceneObject& crate = Make("crate", {0, 0, 0});
  // The body's own object has no collider: its shape comes from the lid one level down. The tag's
  // trigger two levels down is the second world object counted below.
  Body(crate, false, /*gravity=*/false);
  SceneObject& lid = Make("lid", {0, 0.5f, 0}, &crate.transform());
  Box(lid, {1, 0.2f, 1});
  SceneObject& tag = Make("tag", {0, 1, 0}, &lid.transform());
  Sphere(tag, 0.3f, /*trigger=*/true);
  SceneObject& hand = Make("hand");
  auto& wrecker = hand.AddComponent<Wrecker>();
  // With no target yet, this frame lets the objects enter the world before the one that destroys
  // them.
  Frames(1);
  wrecker.target = &crate;
  Frames(1);
  EXPECT_EQ(wrecker.countBefore, 2u) << "the body and the trigger on its grandchild";
  EXPECT_EQ(wrecker.countAfter, 0u);
  EXPECT_FALSE(wrecker.hitAfter) << "a ray in the same frame no longer sees it";
  EXPECT_EQ(world().bodyCount(), 0u);
  EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(PhysicsBody, SceneUnloadLeavesNothingBehindAndKeptObjectsMoveWorlds) {
  Floor();
  SceneObject& kept = Make("kept", {0, 0, 0});
  Sphere(kept, 0.5f);
  for (int i = 0; i < 5; ++i) {
    SceneObject& b = Make("b" + std::to_string(i), {0, 1.0f + static_cast<float>(i), 0});
    Sphere(b, 0.4f);
    Body(b);
  }
  Frames(10);
  // Has to come before the scene is replaced, or the object would be unloaded with the rest of the
  // level.
  engine.KeepAcrossLoads(kept);
  engine.SetScene(std::make_unique<Scene>("next"));
  Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(engine.persistentScene()).Raycast({{0, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object.Get(), &kept);
  // Just the kept sphere: the floor and the five balls went with their scene.
  EXPECT_EQ(PhysicsWorld::Of(engine.persistentScene()).colliderCount(), 1u);

  // Game code's ray cast looks into both worlds and takes the nearest hit.
  SceneObject& shelf = Make("shelf", {0, 2, 0});
  // The shelf is in the new scene's world and its top is at 2.5, nearer to the ray's start than
  // the kept sphere's top at 0.5. Hiding it lets the same ray reach the kept one.
  Box(shelf, {1, 1, 1});
  ASSERT_TRUE(Raycast(engine, {{0, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object.Get(), &shelf);
  shelf.SetActive(false);
  ASSERT_TRUE(Raycast(engine, {{0, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object.Get(), &kept);
}

namespace {
// Runs its action once, in the middle of the next frame.
class DuringFrame : public Behaviour {
 public:
  void OnFrame() override {
    if (!act) return;
    // The action is taken out of the member before it runs, so it may set a new one for a later
    // frame without that being overwritten. A moved-from function has no specified content, hence
    // the explicit null.
    auto f = std::move(act);
    act = nullptr;
    f();
  }
  std::function<void()> act;
};
}  // namespace

// The hand-over happens as the object moves, not at the next step: a ray cast into either world
// right after sees it where it now is, whichever world is asked first.
TEST_F(PhysicsBody, AnObjectKeptMidFrameIsInTheKeptWorldAtOnceAndGoesOnColliding) {
  Floor();  // ends at x = 20: nothing of the level lies under the rig
  SceneObject& rig = Make("rig", {30, 0, 0});
  // The box's centre is lowered by half its height, so its top is at y = 0 and the ball above it
  // should come to rest at 0.5.
  Box(rig, {4, 1, 4}).SetCenter({0, -0.5f, 0});
  SceneObject& ball = Make("ball", {0, 3, 0}, &rig.transform());
  Sphere(ball, 0.5f);  // before its body: the collider hears of the move first
  Body(ball);
  auto& heard = ball.AddComponent<Listener>();
  Frames(1);

  const Ray down{{30, 10, 0}, {0, -1, 0}};
  // Both worlds are fetched now because world() follows the current scene. The level's world is
  // used only until that scene is replaced.
  PhysicsWorld& level = world();
  PhysicsWorld& kept = PhysicsWorld::Of(engine.persistentScene());
  bool ran = false;
  // The action captures locals by reference, which holds because it runs within the next frame,
  // while they are alive. A failed ASSERT in it leaves just the lambda, so the flag set on its
  // last line proves that it ran to the end.
  Make("director").AddComponent<DuringFrame>().act = [&] {
    RaycastHit hit;
    ASSERT_TRUE(level.Raycast(down, 20, kAllLayers, hit));
    EXPECT_EQ(hit.object.Get(), &ball);
    engine.KeepAcrossLoads(rig);
    ASSERT_TRUE(kept.Raycast(down, 20, kAllLayers, hit)) << "the kept world has it at once";
    EXPECT_EQ(hit.object.Get(), &ball);
    EXPECT_FALSE(level.Raycast(down, 20, kAllLayers, hit)) << "and the level's has it no more";
    // The level keeps nothing but its floor's collider. The rig's box, the ball's sphere and the
    // ball's body have all moved over.
    EXPECT_EQ(level.bodyCount(), 0u);
    EXPECT_EQ(level.colliderCount(), 1u);
    EXPECT_EQ(kept.bodyCount(), 1u);
    EXPECT_EQ(kept.colliderCount(), 2u);
    ran = true;
  };
  Frames(1);
  ASSERT_TRUE(ran);

  engine.SetScene(std::make_unique<Scene>("next"));
  Frames(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "it fell onto the floor it was kept with";
  // Exactly one contact: neither the hand-over nor the scene change makes the landing count twice.
  ASSERT_EQ(heard.contacts.size(), 1u);
  EXPECT_EQ(heard.contacts[0].otherObject.Get(), &rig);
}

TEST_F(PhysicsBody, SwitchingToKinematicHoldsTheBodyAndBackLetsItFallFromWhereItWasPut) {
  SceneObject& o = Make("o", {0, 10, 0});
  Sphere(o, 0.5f);
  RigidBody& b = Body(o);
  Frames(10);
  const float y = o.transform().position().y;
  // Makes sure the body had picked up speed, which the switch to kinematic must not give back
  // later.
  ASSERT_LT(y, 10.0f);
  b.SetKinematic(true);
  Frames(10);
  EXPECT_NEAR(o.transform().position().y, y, 1e-5f) << "held where it was";
  o.transform().SetPosition({3, 20, 0});
  Frames(1);
  // The last step carried the body some 10 m. If that move were turned into a velocity, it would
  // be hundreds of metres a second; the body must start from rest instead.
  b.SetKinematic(false);
  EXPECT_NEAR(b.velocity().y, 0.0f, 1e-5f);
  Frames(10);
  EXPECT_NEAR(o.transform().position().x, 3.0f, 1e-4f);
  EXPECT_LT(o.transform().position().y, 20.0f);
  EXPECT_GT(o.transform().position().y, 19.0f) << "falls from rest at the new spot";
}

// A crate pushed along the floor by a steady force weaker than its grip: the default grip
// holds it, none lets it slide the whole way.
TEST_F(PhysicsBody, ABodyWithoutFrictionSlidesWhereTheDefaultGripHoldsIt) {
  Floor();
  struct Case {
    float friction;
    bool slides;
  };
  float x = -10.0f;
  // Both crates stay on the floor, 5 m apart. The sliding one covers about 1 m, so they never
  // meet.
  for (const Case& c : {Case{0.5f, false}, Case{0.0f, true}}) {
    SceneObject& crate = Make("crate", {x, 0.5f, 0});
    Box(crate, {1, 1, 1});
    RigidBody& body = Body(crate);
    body.SetFriction(c.friction);
    EXPECT_EQ(body.friction(), c.friction);
    Frames(10);  // settled on the floor
    const float x0 = crate.transform().position().x;
    for (int i = 0; i < 50; ++i) {
      // A force lasts for one step, so it is added again before each of the 50 frames to act for a
      // whole second.
      body.AddForce({2.0f, 0, 0});  // under a quarter of its weight
      Frames(1);
    }
    const float moved = crate.transform().position().x - x0;
    // With mass 1 the formula gives 1 m. Adding up the 50 steps gives about 1.02 m, inside the
    // tolerance.
    if (c.slides)
      EXPECT_NEAR(moved, 0.5f * 2.0f * 1.0f * 1.0f, 0.05f) << "s = F t^2 / 2m over a second";
    else
      EXPECT_NEAR(moved, 0.0f, 0.01f);
    x += 5.0f;
  }
}
