/*
 * Holds a box's full edge lengths in unscaled units and asks the base class to refresh the shape
 * when they change.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/Fields.h"

namespace eng {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

ShapeDef BoxCollider::shapeDef() const {
  ShapeDef d;
  d.kind = ShapeDef::Kind::Box;
  d.size = size_;
  return d;
}

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("_size", size_, kPositiveLengthRange);
}

}  // namespace eng
