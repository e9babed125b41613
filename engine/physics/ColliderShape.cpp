// A collider's Bullet shape from its definition and its transform's scale.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Logger.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::ColliderState;
using physics_detail::ToBt;

namespace {

constexpr float kMinSize = 1e-3f;

// A shape dimension from data: a clear error for nonsense, then a usable value.
float Dimension(const Collider& c, const char* what, float value) {
  // NaN compares false with <= 0, so the isfinite test is what catches it.
  if (!std::isfinite(value) || value <= 0.0f) {
    c.log().Error(c.TypeName() + " on '" + c.name() + "': " + what + " must be a positive number, got " +
                  std::to_string(value) + "; using " + std::to_string(kMinSize));
    return kMinSize;
  }
  return value;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

// Needs s.component, s.def and s.scale set beforehand; leaves the new shape in s.shape and the
// volume, scale included, in s.volume.
void PhysicsWorld::Impl::BuildShape(ColliderState& s) {
  const Collider& c = *s.component;
  const ShapeDef& d = s.def;
  const Vec3 sc = s.scale;
  constexpr float kPi = std::numbers::pi_v<float>;
  std::unique_ptr<btCollisionShape> shape;
  switch (d.kind) {
    case ShapeDef::Kind::Sphere: {
      // A sphere cannot stretch, so the largest absolute scale counts: radius 0.5 under scale (1,
      // -3, 2) gives 1.5. The outer max keeps a zero scale from giving a zero radius.
      const float r = std::max(
          Dimension(c, "_radius", d.radius) * std::max({std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)}), kMinSize);
      shape = std::make_unique<btSphereShape>(r);
      s.volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeDef::Kind::Capsule: {
      const int axis = static_cast<int>(d.axis);
      const float along = std::abs(sc[axis]);
      // The two axes across the capsule, wrapped by the modulo: for Z (2) they are 0 and 1. The
      // larger scale sets the radius.
      const float across = MaxAbs(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      const float r = std::max(Dimension(c, "_radius", d.radius) * across, kMinSize);
      const float h = Dimension(c, "_height", d.height) * along;
      // At scale 1, radius 0.5 and height 2 leave a cylinder of 1; height 0.8 would leave -0.2, so
      // it becomes 0 and the shape is a sphere.
      const float cylinder = std::max(h - 2.0f * r, 0.0f);  // btCapsuleShape(r, h) is h + 2r tall
      if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
      s.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeDef::Kind::Box: {
      const Vec3 size{Dimension(c, "_size.x", d.size.x), Dimension(c, "_size.y", d.size.y),
                      Dimension(c, "_size.z", d.size.z)};
      // Size 2 under scale -3 gives a half extent of 3; a zero scale still leaves kMinSize.
      const Vec3 half = glm::max(0.5f * size * glm::abs(sc), Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin sits inside the box; keep it small against thin boxes so corners stay square.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      shape = std::move(box);
      s.volume = 8.0f * half.x * half.y * half.z;
      break;
    }
  }
  // Contact resolving and the child pair filter get from a shape back to its collider through this
  // pointer.
  shape->setUserPointer(&s);
  s.shape = std::move(shape);
}

}  // namespace eng
