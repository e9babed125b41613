#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/construction/Part.h"
#include "game/core/Singleton.h"

namespace eng {
class MeshRenderer;
}

namespace game {

// The assembly board: the player drags the delivered parts onto the robot frame's five
// joints; the board remembers what sits where for the battle.
class ConstructorManager : public Singleton<ConstructorManager> {
 public:
  static constexpr int kJointCount = 5;
  using MemedParts = std::array<std::optional<Part>, kJointCount>;

  void Fields(eng::FieldVisitor& v) override;

  // The layout itself: slot k is the part on joint k, or empty.
  MemedParts& GetMemedParts() { return _memedParts; }
  const std::vector<eng::Ref<eng::Transform>>& Joints() const { return _joints; }

  eng::Ref<eng::Transform> DraggingPart;

 private:
  std::vector<eng::Ref<eng::Transform>> _joints;
  eng::Vec3 _originPosition{0.0f};
  MemedParts _memedParts;
  std::array<eng::Ref<eng::MeshRenderer>, kJointCount> _jointsIndications;
};

}  // namespace game
