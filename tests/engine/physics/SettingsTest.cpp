#include <set>

#include "engine/data/Fields.h"
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
class NameCollector : public FieldVisitor {
 public:
  void Visit(const char* name, const FieldInfo&) override { names.insert(name); }
  std::set<std::string> names;
};
}  // namespace

TEST(PhysicsRegistry, EveryComponentIsRegisteredWithItsFields) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  const std::pair<const char*, std::set<std::string>> expected[] = {
      {"RigidBody", {"mass", "kinematic", "useGravity", "drag", "angularDrag", "freezePositionX", "freezePositionY",
                     "freezePositionZ", "freezeRotationX", "freezeRotationY", "freezeRotationZ", "interpolate"}},
      {"SphereCollider", {"center", "isTrigger", "radius"}},
      {"CapsuleCollider", {"center", "isTrigger", "radius", "height", "direction"}},
      {"BoxCollider", {"center", "isTrigger", "size"}},
      {"PhysicsSettings", {"gravity", "ignoredLayerPairs"}},
  };
  for (const auto& [type, fields] : expected) {
    SCOPED_TRACE(type);
    auto c = registry.Create(type);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(registry.NameOf(*c), type);
    EXPECT_EQ(c->TypeName(), type);
    NameCollector names;
    c->Fields(names);
    EXPECT_EQ(names.names, fields);
  }
}

TEST_F(PhysicsTest, SettingsFromSceneDataSetGravityAndTheLayerMatrix) {
  LogCapture log;
  SceneObject& s = Make("physics");
  auto& settings = s.AddComponent<PhysicsSettings>();
  settings.gravity = {0, -2, 0};
  settings.ignoredLayerPairs = {{6, 8}, {9, 9}, {40, 1}, {2.5f, 3}};
  settings.Apply();
  ExpectNear(world().gravity(), {0, -2, 0});
  EXPECT_FALSE(world().LayersCollide(8, 6));
  EXPECT_FALSE(world().LayersCollide(9, 9));
  EXPECT_TRUE(world().LayersCollide(6, 9));
  EXPECT_EQ(world().CollisionMask(6), kAllLayers & ~LayerBit(8));
  EXPECT_TRUE(log.ContainsSubstring("ignoredLayerPairs[2] = [40.000000, 1.000000] must name two layers"));
  EXPECT_TRUE(log.ContainsSubstring("ignoredLayerPairs[3]"));

  SceneObject& ball = Make("ball", {0, 10, 0});
  Sphere(ball, 0.5f);
  Body(ball);
  Frames(50);  // one second at -2
  EXPECT_NEAR(ball.transform().position().y, 10 - 0.5f * 2 * 1, 0.05f);
}

TEST_F(PhysicsTest, NonsenseShapeSizesAndMassesAreReportedNotFatal) {
  LogCapture log;
  SceneObject& o = Make("odd", {0, 5, 0});
  o.AddComponent<SphereCollider>().SetRadius(-1);
  o.AddComponent<RigidBody>().SetMass(0);
  Frames(5);
  EXPECT_TRUE(log.ContainsSubstring("SphereCollider on 'odd': radius must be a positive number"));
  EXPECT_TRUE(log.ContainsSubstring("RigidBody on 'odd': mass must be a positive number"));
  EXPECT_LT(o.transform().position().y, 5.0f) << "it still falls, as a tiny ball of mass 1";
}

TEST_F(PhysicsTest, ASecondBodyOnOneObjectIsAnError) {
  LogCapture log;
  SceneObject& o = Make("twice");
  o.AddComponent<RigidBody>();
  o.AddComponent<RigidBody>();
  EXPECT_TRUE(log.ContainsSubstring("already has a rigid body"));
  EXPECT_EQ(world().bodyCount(), 1u);
}
