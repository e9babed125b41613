/*
 * Describes a sphere by its radius and calls ShapeChanged after each SetRadius, so the base class
 * learns of the new size.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/data/Fields.h"

namespace eng {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ShapeDef SphereCollider::shapeDef() const {
  ShapeDef d;
  d.kind = ShapeDef::Kind::Sphere;
  d.radius = radius_;
  return d;
}

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("_radius", radius_, kPositiveLengthRange);
}

}  // namespace eng
