/*
 * Registers the physics component types under their names and adds a scene rule that reports any
 * object with more than one RigidBody. The rule works on checked scene data and only reports; it
 * changes nothing.
 */
#include "engine/physics/PhysicsComponents.h"

#include <set>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace {

// The physics world keeps one body an object: a second one would be ignored in play.
void OneBodyAnObject(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates()) {
    // Fresh for each scene, because c->object is an index into that scene's own objects().
    std::set<int> withBody;
    for (const CheckedComponent* c : s.ComponentsOf<RigidBody>()) {
      // The insert fails when the index is already there, so the first body passes and three
      // bodies on one object give two errors.
      if (!withBody.insert(c->object).second)
        report.ErrorAt(s, *c, "",
                       "a second RigidBody on '" + s.objects()[static_cast<std::size_t>(c->object)].plan->name +
                           "' (the object has one already): an object moves as one body; remove one");
    }
  }
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>("RigidBody");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<PhysicsSettings>("PhysicsSettings");
  registry.AddSceneRule("OneBodyAnObject", OneBodyAnObject);
}

}  // namespace eng
