#pragma once

namespace eng {

class ComponentRegistry;

// RigidBody, SphereCollider, CapsuleCollider, BoxCollider and PhysicsSettings, by those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
