#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A cylinder with hemispherical caps along `direction`; `height` is the total height, caps
// included (a height below twice the radius gives a sphere).
class CapsuleCollider final : public Collider {
 public:
  std::string TypeName() const override { return "CapsuleCollider"; }
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  Axis direction() const { return direction_; }
  void SetDirection(Axis axis);
  ShapeDef shapeDef() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace eng
