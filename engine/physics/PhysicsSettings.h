#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

// Scene data for its physics world: gravity and the layer pairs that pass through each
// other. Applied when it becomes live; one per scene.
class PhysicsSettings final : public Component {
 public:
  std::string TypeName() const override { return "PhysicsSettings"; }

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Each entry [a, b] names two layers (0-31) that do not collide.
  std::vector<Vec2> ignoredLayerPairs;

  void Fields(FieldVisitor& v) override;
  // Writes the settings into the scene's world (again, after a change at run time).
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
};

}  // namespace eng
