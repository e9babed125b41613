#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace eng {

class Collider;
class RigidBody;

// One point where two colliders touch, seen from the collider that receives the event.
struct ContactPoint {
  Vec3 point{0.0f};               // on the other collider's surface
  Vec3 normal{0.0f, 1.0f, 0.0f};  // the other's surface normal there: points towards this collider
  float separation = 0.0f;        // negative while the two overlap
};

// Handed to OnContact when two colliders begin touching. Each side gets its own copy,
// with `collider` its own collider and `other` the one it touches.
struct Contact {
  static constexpr int kMaxPoints = 8;

  Ref<Collider> collider;
  Ref<Collider> other;
  Ref<SceneObject> otherObject;
  int otherLayer = 0;
  Ref<RigidBody> otherBody;  // empty when the other collider is static
  int pointCount = 0;
  std::array<ContactPoint, kMaxPoints> points{};

  std::span<const ContactPoint> Points() const { return {points.data(), static_cast<std::size_t>(pointCount)}; }
};

}  // namespace eng
