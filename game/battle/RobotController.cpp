#include "game/battle/RobotController.h"

#include "engine/data/Fields.h"

namespace game {

void RobotController::Fields(eng::FieldVisitor& v) {
  v.Field("_maxSpeed", _maxSpeed);
  v.Field("_joints", _joints);
  v.Field("_parts", _parts);
  v.Field("_armCurve", _armCurve);
  v.Field("_tapToPunchObject", _tapToPunchObject);
  v.Field("IsPlayer", IsPlayer);
}

eng::Transform* RobotController::GetHead() const {
  return _joints.size() > kHeadJoint ? _joints[kHeadJoint].Get() : nullptr;
}

void RobotController::DoDamage(eng::RigidBody&) {}
void RobotController::Death() {}

}  // namespace game
