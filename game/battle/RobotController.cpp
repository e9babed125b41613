#include "game/battle/RobotController.h"

#include "engine/data/Fields.h"

namespace game {

void RobotController::Fields(eng::FieldVisitor& v) { v.Field("_joints", _joints); }

eng::Transform* RobotController::GetHead() const {
  return _joints.size() > kHeadJoint ? _joints[kHeadJoint].Get() : nullptr;
}

}  // namespace game
