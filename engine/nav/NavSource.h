#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

// A box that feeds the navmesh bake, in its object's local space (so it moves, turns and
// scales with the object). Walkable boxes give floors (their upward faces), obstacle
// boxes cut solid columns out of them. Changing one, enabling, disabling or moving its
// object rebakes the scene's navmesh before the next navigation update.
class NavSource : public Component {
 public:
  void Fields(FieldVisitor& v) override;

  const Vec3& size() const { return size_; }
  const Vec3& center() const { return center_; }
  void SetSize(const Vec3& size);
  void SetCenter(const Vec3& center);

  virtual bool walkable() const = 0;
  // Maps the unit cube [-0.5, 0.5]^3 onto the box in world space.
  Mat4 BoxToWorld() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;

 private:
  friend class NavWorld;
  void Changed();
  Vec3 size_{1.0f};
  Vec3 center_{0.0f};
  std::uint64_t bakedSignature_ = 0;  // pose and size at its world's last bake, written by the world
};

}  // namespace eng
