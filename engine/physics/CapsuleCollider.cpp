/*
 * Holds a capsule's radius, total height and axis, and copies them into a ShapeDef on request. The
 * setters store what they are given and then call ShapeChanged; a length that is not a positive
 * number is replaced later, in BuildShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/data/Fields.h"

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  direction_ = axis;
  ShapeChanged();
}

ShapeDef CapsuleCollider::shapeDef() const {
  ShapeDef d;
  d.kind = ShapeDef::Kind::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.axis = direction_;
  return d;
}

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("_radius", radius_, kPositiveLengthRange);
  v.Field("_height", height_, kPositiveLengthRange);
  v.Enum("_direction", direction_, {{"X", 0}, {"Y", 1}, {"Z", 2}});
}

}  // namespace eng
