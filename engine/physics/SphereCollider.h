/*
 * A collider whose shape is a sphere, adding a radius of 0.5 by default to what Collider provides.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
 public:
  std::string TypeName() const override { return "SphereCollider"; }
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDef shapeDef() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
