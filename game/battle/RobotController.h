#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"

namespace eng {
class Joystick;
class RigidBody;
}  // namespace eng

namespace game {

// A fighting robot: it builds itself on its frame's five joints, slides along the battle
// axis towards its opponent, swings its legs, aims head and arms, punches, and falls apart
// when its side's health is gone.
class RobotController : public eng::Behaviour {
 public:
  static constexpr int kHeadJoint = 4;

  void Fields(eng::FieldVisitor& v) override;
  // The head joint, or null while the robot has no fifth joint.
  eng::Transform* GetHead() const;
  // Deals one hit to the robot that owns `rb`.
  void DoDamage(eng::RigidBody& rb);
  void Death();

  eng::Ref<eng::Transform> LookTarget;
  bool IsPlayer = true;
  bool CanAttack = false;

 private:
  float _maxSpeed = 5.0f;
  std::vector<eng::Ref<eng::Transform>> _joints;
  std::vector<eng::TemplateRef> _parts;
  eng::Curve _armCurve;
  eng::Ref<eng::SceneObject> _tapToPunchObject;
};

}  // namespace game
