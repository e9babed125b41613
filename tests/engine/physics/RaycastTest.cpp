/*
 * Checks what a ray cast hits, how far away it is and which object, collider and body it names.
 * The first group casts along one fixed row of objects with different masks, lengths and starting
 * points; the rest build shapes, bodies and moving objects of their own. Many casts follow a
 * change with no frame between, because a cast has to bring the world up to date with moved
 * transforms, layers and active states before it looks.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

// Along +z from the origin: a trigger (layer 0) at z 2, a sphere (layer 9) at z 4, a wall
// (layer 6) at z 8.
class PhysicsRaycast : public PhysicsTest {
 protected:
  // From the origin the near faces are at 2 - 0.25 = 1.75 for the trigger, 4 - 0.5 = 3.5 for the
  // sphere and 8 - 0.5 = 7.5 for the wall. The distances in the tests below follow from these.
  void SetUp() override {
    PhysicsTest::SetUp();
    SceneObject& t = Make("trigger", {0, 0, 2});
    Box(t, {2, 2, 0.5f}, true);
    SceneObject& s = Make("sphere", {0, 0, 4});
    s.SetLayer(9);
    Sphere(s, 0.5f);
    SceneObject& w = Make("wall", {0, 0, 8});
    w.SetLayer(6);
    Box(w, {4, 4, 1});
  }
  // Returns the name of the object hit, or "miss", so that a table can hold either result as text.
  // The caller's hit is left untouched on a miss.
  std::string Cast(const Ray& ray, float maxDistance, std::uint32_t mask, bool triggers, RaycastHit* out = nullptr) {
    RaycastHit hit;
    if (!world().Raycast(ray, maxDistance, mask, hit, triggers)) return "miss";
    if (out) *out = hit;
    return hit.object->name();
  }
};

struct RayCase {
  const char* what;
  Vec3 origin;
  float maxDistance;
  std::uint32_t mask;
  bool triggers;
  const char* expected;
  // Counted from the case's own origin along +z; not checked when a miss is expected.
  float distance;
};

}  // namespace

TEST_F(PhysicsRaycast, LayerMaskDistanceAndTriggersDecideWhatIsHit) {
  // The lengths 7.4 and 7.6 lie on either side of the wall's face at 7.5. A ray that starts inside
  // a collider does not hit that collider: from z = 4 it goes on to the wall, 3.5 away, and from z
  // = 2 to the sphere, 1.5 away, even though triggers are asked for.
  const RayCase cases[] = {
      {"nearest solid", {0, 0, 0}, 100, kAllLayers, false, "sphere", 3.5f},
      {"triggers when asked", {0, 0, 0}, 100, kAllLayers, true, "trigger", 1.75f},
      {"trigger on a masked-out layer", {0, 0, 0}, 100, LayerBit(6) | LayerBit(9), true, "sphere", 3.5f},
      {"only layer 6", {0, 0, 0}, 100, LayerBit(6), false, "wall", 7.5f},
      {"just short of the wall", {0, 0, 0}, 7.4f, LayerBit(6), false, "miss", 0},
      {"just reaching the wall", {0, 0, 0}, 7.6f, LayerBit(6), false, "wall", 7.5f},
      {"an empty layer", {0, 0, 0}, 100, LayerBit(12), true, "miss", 0},
      {"starting inside the sphere", {0, 0, 4}, 100, kAllLayers, false, "wall", 3.5f},
      {"starting inside the trigger", {0, 0, 2}, 100, kAllLayers, true, "sphere", 1.5f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    EXPECT_EQ(Cast({c.origin, {0, 0, 1}}, c.maxDistance, c.mask, c.triggers, &hit), c.expected);
    // A miss leaves the hit empty, so there is nothing more to compare.
    if (std::string(c.expected) == "miss") continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.point, c.origin + Vec3(0, 0, c.distance));
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.collider->name(), c.expected);
    // The objects in this row have colliders but no body, so the hit must not name one.
    EXPECT_TRUE(hit.body.IsEmpty());
  }
}

TEST_F(PhysicsRaycast, SeesMovesMadeSinceTheLastStepAndObjectsLeavingTheWorld) {
  // This test never runs a frame: each cast has to notice the change made on the line before it.
  SceneObject* sphere = engine.scene().FindObject("sphere");
  sphere->transform().SetPosition({3, 0, 4});  // out of the way, no step in between
  EXPECT_EQ(Cast({{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false), "wall");
  sphere->transform().SetPosition({0, 0, 4});
  EXPECT_EQ(Cast({{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false), "sphere");
  sphere->SetActive(false);
  EXPECT_EQ(Cast({{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false), "wall");
  sphere->SetActive(true);
  EXPECT_EQ(Cast({{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false), "sphere");
  // Here just the collider is switched off while its object stays active, which must take it out
  // of the ray's way as well.
  sphere->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Cast({{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false), "wall");
}

TEST_F(PhysicsRaycast, ABadRayIsAnErrorNotACrash) {
  // Captures the log so that the message about the zero direction can be looked for.
  LogCapture log(engine.log());
  RaycastHit hit;
  EXPECT_FALSE(world().Raycast({{0, 0, 0}, {0, 0, 0}}, 10, kAllLayers, hit));
  EXPECT_TRUE(log.ContainsSubstring("non-zero direction"));
  // A negative length is refused in the same way as a missing direction: the cast reports no hit.
  EXPECT_FALSE(world().Raycast({{0, 0, 0}, {0, 0, 1}}, -1, kAllLayers, hit));
  // The mask leaves out the sphere, so the wall is what the ray meets. A direction of length 5 is
  // still just a direction.
  EXPECT_EQ(Cast({{0, 0, 0}, {0, 0, 5}}, 100, LayerBit(6), false), "wall") << "the direction need not be unit length";
}

namespace {
struct ShapeCase {
  const char* what;
  std::function<void(SceneObject&)> build;
  Vec3 origin, direction;
  float distance;
};
}  // namespace

TEST_F(PhysicsTest, ShapesHaveTheirAuthoredSizesCentresAndScale) {
  // Each distance is the ray's start minus the near surface. A centre at y = 1 with the default
  // radius of 0.5 puts the sphere's top at 1.5, and 5 - 1.5 = 3.5. A capsule of height 3 reaches
  // 1.5 from its centre with its round ends included, which also gives 3.5, while from the side
  // its radius of 0.5 gives 4.5.
  const ShapeCase cases[] = {
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.5f); }, {0, 5, 0}, {0, -1, 0}, 4.5f},
      {"sphere with centre",
       [](SceneObject& o) {
         o.AddComponent<SphereCollider>().SetCenter({0, 1, 0});
       },
       {0, 5, 0},
       {0, -1, 0},
       3.5f},
      {"scaled sphere",
       [](SceneObject& o) {
         // The scale applies to the centre and the radius alike: the centre moves to y = 2 and the
         // radius becomes 1, so the top is at 3 and the ray travels 2.
         o.transform().SetLocalScale({2, 2, 2});
         o.AddComponent<SphereCollider>().SetCenter({0, 1, 0});
       },
       {0, 5, 0},
       {0, -1, 0},
       2.0f},
      {"capsule height is the total height",
       [](SceneObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(3); },
       {0, 5, 0},
       {0, -1, 0},
       3.5f},
      {"capsule radius",
       [](SceneObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(3); },
       {5, 0, 0},
       {-1, 0, 0},
       4.5f},
      {"capsule along x",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetHeight(3);
         // The long side now lies along x, so a ray from the side meets the round end at 1.5
         // instead of the wall at 0.5.
         c.SetDirection(Axis::X);
       },
       {5, 0, 0},
       {-1, 0, 0},
       3.5f},
      {"capsule scaled along its axis",
       [](SceneObject& o) {
         // Doubling y doubles the height to 6, so the top is at 3.
         o.transform().SetLocalScale({1, 2, 1});
         o.AddComponent<CapsuleCollider>().SetHeight(3);
       },
       {0, 5, 0},
       {0, -1, 0},
       2.0f},
      {"box",
       [](SceneObject& o) {
         o.AddComponent<BoxCollider>().SetSize({1, 2, 3});
       },
       {0, 0, 5},
       {0, 0, -1},
       3.5f},
      {"rotated box",
       [](SceneObject& o) {
         // A quarter turn about y brings the side of length 1 to face the ray, so the surface is
         // at 0.5 instead of 1.5.
         o.transform().SetRotation(Euler(0, 90, 0));
         o.AddComponent<BoxCollider>().SetSize({1, 2, 3});
       },
       {0, 0, 5},
       {0, 0, -1},
       4.5f},
      {"child of a scaled parent",
       [](SceneObject& o) {
         // The parent's scale moves the child to y = 3 and makes its radius 1.5, so the top is at
         // 4.5 and the ray from 8 travels 3.5.
         o.transform().SetLocalScale({3, 3, 3});
         SceneObject& child = o.scene().CreateObject("child", &o.transform());
         child.transform().SetLocalPosition({0, 1, 0});
         child.AddComponent<SphereCollider>().SetRadius(0.5f);
       },
       {0, 8, 0},
       {0, -1, 0},
       3.5f},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = Make("shape");
    c.build(o);
    RaycastHit hit;
    // No frame has run since the shape was built, so the cast itself has to find it in its final
    // form.
    ASSERT_TRUE(world().Raycast({c.origin, c.direction}, 100, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    // The shapes share the origin, so each has to go before the next is measured.
    engine.Destroy(o);
  }
}

TEST_F(PhysicsTest, RayHitsAChildColliderOfABodyAndNamesBoth) {
  SceneObject& robot = Make("robot", {0, 0, 0});
  RigidBody& body = Body(robot, false, /*gravity=*/false);
  SceneObject& arm = Make("arm", {2, 0, 0}, &robot.transform());
  // The arm and the head share one body but not a layer, so the mask has to be applied to the
  // single collider and not to the body as a whole.
  arm.SetLayer(6);
  Sphere(arm, 0.5f);
  SceneObject& head = Make("head", {0, 2, 0}, &robot.transform());
  Sphere(head, 0.5f);

  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({{2, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object.Get(), &arm);
  EXPECT_EQ(hit.body.Get(), &body);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(world().Raycast({{0, 5, 0}, {0, -1, 0}}, 10, LayerBit(6), hit)) << "the head is on layer 0";

  // Children move with their transforms inside the body's shape.
  arm.transform().SetLocalPosition({-2, 0, 0});
  // The arm has left the old spot and has to be found at the new one, without a step in between.
  EXPECT_FALSE(world().Raycast({{2, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  ASSERT_TRUE(world().Raycast({{-2, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object.Get(), &arm);
}

namespace {
// A unit box whose top is at y = 0.5 under a ray straight down the y axis, and the transform
// game code moves to carry it about.
struct MoveCase {
  const char* what;
  // Builds the case under the root and returns the transform to move, which is not the root's when
  // the part moves on its body.
  std::function<Transform&(SceneObject& root)> build;
};
}  // namespace

TEST_F(PhysicsTest, ARayCastSeesWhereTheBoxWasMovedJustBeforeIt) {
  const MoveCase cases[] = {
      {"static box",
       [](SceneObject& o) -> Transform& {
         o.AddComponent<BoxCollider>();
         return o.transform();
       }},
      {"on a kinematic body",
       [](SceneObject& o) -> Transform& {
         o.AddComponent<BoxCollider>();
         o.AddComponent<RigidBody>().SetKinematic(true);
         return o.transform();
       }},
      {"on a dynamic body",
       [](SceneObject& o) -> Transform& {
         o.AddComponent<BoxCollider>();
         // Without gravity the box is still at its starting place after the frame that is run
         // before the first cast.
         o.AddComponent<RigidBody>().SetUseGravity(false);
         return o.transform();
       }},
      {"under a parent that moves",
       [](SceneObject& o) -> Transform& {
         o.scene().CreateObject("child", &o.transform()).AddComponent<BoxCollider>();
         return o.transform();
       }},
      {"a part that moves on its body",
       [](SceneObject& o) -> Transform& {
         // The body stays where it is and the part moves relative to it, so the body's shape has
         // to change and not its pose.
         o.AddComponent<RigidBody>().SetKinematic(true);
         SceneObject& part = o.scene().CreateObject("part", &o.transform());
         part.AddComponent<BoxCollider>();
         return part.transform();
       }},
  };
  const Ray down{{0, 5, 0}, {0, -1, 0}};
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& root = Make("root");
    Transform& mover = c.build(root);
    // Lets the objects settle into the world first, so the casts below test a later move and not
    // the first placement.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(down, 10, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    // The root is at the origin, so local and world positions agree. Raising the box by 2 puts its
    // top at 2.5.
    mover.SetLocalPosition({0, 2, 0});
    ASSERT_TRUE(world().Raycast(down, 10, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f) << "hit where the box is now";
    ASSERT_TRUE(world().Raycast(down, 10, kAllLayers, hit)) << "and again with nothing moved";
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

    // The box now covers x from 4.5 to 5.5, clear of the ray down the y axis.
    mover.SetLocalPosition({5, 2, 0});
    EXPECT_FALSE(world().Raycast(down, 10, kAllLayers, hit)) << "moved away";
    mover.SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(world().Raycast(down, 10, kAllLayers, hit)) << "and back";
    engine.Destroy(root);
  }
}

TEST_F(PhysicsTest, ARayCastSeesALayerChangedJustBeforeIt) {
  SceneObject& crate = Make("crate");
  Box(crate, {1, 1, 1});
  SceneObject& robot = Make("robot", {3, 0, 0});
  Body(robot, /*kinematic=*/true);
  SceneObject& arm = Make("arm", {0, 0, 0}, &robot.transform());
  Box(arm, {1, 1, 1});
  Frames(1);
  // One collider stands alone and the other is part of a body whose own object stays on layer 0,
  // so the change has to be noticed on both paths.
  for (SceneObject* o : {&crate, &arm}) {
    SCOPED_TRACE(o->name());
    // Starts 5 above the object itself, so the other one, 3 m to the side, cannot be hit by
    // mistake.
    const Ray down{o->transform().position() + Vec3(0, 5, 0), {0, -1, 0}};
    RaycastHit hit;
    EXPECT_FALSE(world().Raycast(down, 10, LayerBit(7), hit));
    o->SetLayer(7);
    ASSERT_TRUE(world().Raycast(down, 10, LayerBit(7), hit));
    EXPECT_EQ(hit.object.Get(), o);
    o->SetLayer(0);
    // Going back to layer 0 must be seen as promptly as the change to 7 was.
    EXPECT_FALSE(world().Raycast(down, 10, LayerBit(7), hit));
  }
}
