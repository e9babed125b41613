#pragma once
#include "engine/core/Template.h"

namespace game {

// The level's template for each part kind: the run lays its parts out from them, and the
// board records which one sits on each joint so the battle builds the same robot.
class IPartTemplates {
 public:
  virtual ~IPartTemplates() = default;
  virtual eng::TemplateRef GetHeadPrefab() const = 0;
  virtual eng::TemplateRef GetArmPrefab() const = 0;
  virtual eng::TemplateRef GetLegPrefab() const = 0;
};

}  // namespace game
