#pragma once
#include <array>
#include <optional>

#include "game/core/Part.h"

namespace game {

// The robot the player built, as the board hands it to the battle: slot k is the part on
// joint k (arm0, arm1, leg0, leg1, head), or empty.
class IRobotBlueprint {
 public:
  static constexpr int kJointCount = 5;
  using MemedParts = std::array<std::optional<Part>, kJointCount>;

  virtual ~IRobotBlueprint() = default;
  virtual const MemedParts& BuiltRobot() const = 0;
};

}  // namespace game
