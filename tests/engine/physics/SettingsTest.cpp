/*
 * Checks that the physics components can be created and filled by name, and that their values
 * reach the physics world. The first test walks the registry alone. The others build objects
 * through the PhysicsTest fixture or from scene text, run frames, and compare positions, counts
 * and log text. Where a complaint is expected, the LogCapture is made before the code that causes
 * it, so the message is there to search.
 */
#include <filesystem>
#include <set>

#include "engine/data/DataLoader.h"
#include "engine/data/Fields.h"
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
// Gathers the field names a component reports through Fields. Being a set, it ignores the order of
// the fields, and a name reported twice counts once.
class NameCollector : public FieldVisitor {
 public:
  void Visit(const char* name, const FieldInfo&) override { names.insert(name); }
  std::set<std::string> names;
};
}  // namespace

TEST(PhysicsRegistry, EveryComponentIsRegisteredWithItsFields) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  // The sets are compared whole, so a field added, dropped or renamed in a component fails here
  // until this table follows.
  const std::pair<const char*, std::set<std::string>> expected[] = {
      {"RigidBody",
       {"_mass", "_kinematic", "_useGravity", "_drag", "_angularDrag", "_friction", "_freezePositionX",
        "_freezePositionY", "_freezePositionZ", "_freezeRotationX", "_freezeRotationY", "_freezeRotationZ",
        "_interpolate"}},
      {"SphereCollider", {"_center", "_isTrigger", "_radius"}},
      {"CapsuleCollider", {"_center", "_isTrigger", "_radius", "_height", "_direction"}},
      {"BoxCollider", {"_center", "_isTrigger", "_size"}},
      {"PhysicsSettings", {"_gravity", "_ignoredLayerPairs"}},
  };
  for (const auto& [type, fields] : expected) {
    SCOPED_TRACE(type);
    auto c = registry.Create(type);
    // Has to stop the test, because the lines below dereference the component.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(registry.NameOf(*c), type);
    EXPECT_EQ(c->TypeName(), type);
    NameCollector names;
    c->Fields(names);
    EXPECT_EQ(names.names, fields);
  }
}

TEST_F(PhysicsTest, SettingsFromSceneDataSetGravityAndTheLayerMatrix) {
  LogCapture log(engine.log());
  SceneObject& s = Make("physics");
  auto& settings = s.AddComponent<PhysicsSettings>();
  settings.gravity = {0, -2, 0};
  // Entries 0 and 1 are good, the second one switching off collisions within layer 9. Entries 2
  // and 3 are rejected, 40 and 2.5 not being accepted as layers, and are logged by index while the
  // good pairs still take effect.
  settings.ignoredLayerPairs = {{6, 8}, {9, 9}, {40, 1}, {2.5f, 3}};
  settings.Apply();
  ExpectNear(world().gravity(), {0, -2, 0});
  // Asked as 8 with 6 although the data says 6 with 8: a pair holds in both directions.
  EXPECT_FALSE(world().LayersCollide(8, 6));
  EXPECT_FALSE(world().LayersCollide(9, 9));
  // Ignoring 9 with 9 must not cut layer 9 off from the others.
  EXPECT_TRUE(world().LayersCollide(6, 9));
  EXPECT_EQ(world().CollisionMask(6), kAllLayers & ~LayerBit(8));
  EXPECT_TRUE(log.ContainsSubstring("ignoredLayerPairs[2] = [40.000000, 1.000000] must name two layers"));
  EXPECT_TRUE(log.ContainsSubstring("ignoredLayerPairs[3]"));

  SceneObject& ball = Make("ball", {0, 10, 0});
  Sphere(ball, 0.5f);
  Body(ball);
  Frames(50);  // one second at -2
  // Falling from rest covers half of 2 times 1 squared, which is 1, so the ball should be near 9.
  // The tolerance leaves room for motion advanced in steps.
  EXPECT_NEAR(ball.transform().position().y, 10 - 0.5f * 2 * 1, 0.05f);
}

TEST_F(PhysicsTest, NonsenseShapeSizesAndMassesAreReportedNotFatal) {
  LogCapture log(engine.log());
  SceneObject& o = Make("odd", {0, 5, 0});
  o.AddComponent<SphereCollider>().SetRadius(-1);
  o.AddComponent<RigidBody>().SetMass(0);
  Frames(5);
  EXPECT_TRUE(log.ContainsSubstring("SphereCollider on 'odd': _radius must be a positive number"));
  EXPECT_TRUE(log.ContainsSubstring("RigidBody on 'odd': _mass must be a positive number"));
  // Falling shows that the bad radius and mass did not take the object out of the simulation.
  EXPECT_LT(o.transform().position().y, 5.0f) << "it still falls, as a tiny ball of mass 1";
}

TEST_F(PhysicsTest, ASecondBodyOnOneObjectIsAnError) {
  LogCapture log(engine.log());
  SceneObject& o = Make("twice");
  o.AddComponent<RigidBody>();
  o.AddComponent<RigidBody>();
  EXPECT_TRUE(log.ContainsSubstring("already has a rigid body"));
  EXPECT_EQ(world().bodyCount(), 1u);
}

// What a level file writes: the world's settings, a floor, a base trigger, a part and a runner.
TEST_F(PhysicsTest, ASceneFileBuildsAWorkingWorld) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  DataLoader loader(std::filesystem::temp_directory_path(), registry);
  std::vector<std::string> errors;
  const auto recipe = loader.LoadSceneText(R"({"objects": [
    {"name": "settings", "components": [{"type": "PhysicsSettings", "_gravity": [0, -5, 0], "_ignoredLayerPairs": [[6, 8]]}]},
    {"name": "floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "_size": [20, 1, 20]}]},
    {"name": "base", "layer": 8, "transform": {"position": [0, 1, 0]},
     "components": [{"type": "BoxCollider", "_size": [2, 2, 2], "_isTrigger": true}]},
    {"name": "part", "layer": 6, "transform": {"position": [0, 3, 0]},
     "components": [{"type": "RigidBody", "_mass": 2, "_interpolate": true, "_freezeRotationX": true},
                    {"type": "SphereCollider", "_radius": 0.5, "_center": [0, 0.25, 0]}]},
    {"name": "runner", "transform": {"position": [4, 0, 0]},
     "components": [{"type": "RigidBody", "_kinematic": true},
                    {"type": "CapsuleCollider", "_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0], "_direction": "Y"}]}
  ]})",
                                           "level.json", errors);
  ASSERT_TRUE(recipe) << (errors.empty() ? "" : errors.front());
  // The scene is built in full before the engine takes ownership of it, so objects are looked up
  // through engine.scene() from then on.
  auto scene = std::make_unique<Scene>(recipe->name);
  recipe->build(*scene);
  engine.SetScene(std::move(scene));

  // The bodies are the part and the runner; the colliders are those two plus the floor and the
  // base.
  EXPECT_EQ(world().bodyCount(), 2u);
  EXPECT_EQ(world().colliderCount(), 4u);
  ExpectNear(world().gravity(), {0, -5, 0});
  EXPECT_FALSE(world().LayersCollide(6, 8));
  SceneObject* part = engine.scene().FindObject("part");
  auto& ears = part->AddComponent<Listener>();
  Frames(100);
  // The floor is 1 thick around -0.5, so its top is at 0. The sphere's lowest point is y + 0.25 -
  // 0.5, which touches 0 at y = 0.25.
  EXPECT_NEAR(part->transform().position().y, 0.25f, 0.03f) << "rests on the floor on its centred sphere";
  // The base fills heights 0 to 2 straight below the part, which has to fall through it and would
  // trigger it if the layers met.
  EXPECT_TRUE(ears.triggers.empty()) << "layers 6 and 8 ignore each other";
  ASSERT_EQ(ears.contacts.size(), 1u);
  EXPECT_EQ(ears.contacts[0].otherObject->name(), "floor");
  RaycastHit hit;
  // The floor also lies under this ray, so the nearer runner must win. Its top is at 0.9 + 0.9 =
  // 1.8, and 5 - 1.8 gives 3.2.
  ASSERT_TRUE(world().Raycast({{4, 5, 0}, {0, -1, 0}}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.object->name(), "runner");
  EXPECT_NEAR(hit.distance, 3.2f, 2e-3f) << "the capsule's top is at its centre plus half its height";
}
