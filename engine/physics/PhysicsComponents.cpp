/*
 * Fills the caller's registry with the physics component types, each under a string key equal to
 * its class name, so lookups by name depend on these strings staying as they are.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>("RigidBody");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<PhysicsSettings>("PhysicsSettings");
}

}  // namespace eng
