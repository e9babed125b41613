#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

// The battle's camera: two opening flights past the robots, then the fight pose following
// the player's robot.
class BattleCamera : public eng::Behaviour {
 public:
  void Fields(eng::FieldVisitor& v) override;

 private:
  eng::Vec3 _additionalOffset{0.0f};
  eng::Vec3 _targetCamRotation{0.0f};
  std::vector<eng::Ref<eng::Transform>> _robots;
  bool _isBattle = false;
};

}  // namespace game
