#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace eng {

class Collider;
class RigidBody;

// The nearest collider a ray met.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the collider's object
  Ref<RigidBody> body;      // the body the collider belongs to; empty for static colliders
  Vec3 point{0.0f};
  Vec3 normal{0.0f};      // surface normal at the point, facing the ray
  float distance = 0.0f;  // from the ray's origin
};

}  // namespace eng
