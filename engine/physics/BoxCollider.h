/*
 * A collider whose one shape parameter is its edge lengths, which start as a unit cube before the
 * transform's scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  std::string TypeName() const override { return "BoxCollider"; }
  // Full edge lengths.
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);
  ShapeDef shapeDef() const override;
  void Fields(FieldVisitor& v) override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace eng
