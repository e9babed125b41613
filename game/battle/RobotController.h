#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// The battle robot, as far as its parts need it today: its joints, the head among them.
class RobotController : public eng::Behaviour {
 public:
  static constexpr int kHeadJoint = 4;

  void Fields(eng::FieldVisitor& v) override;
  // The head joint, or null while the robot has no fifth joint.
  eng::Transform* GetHead() const;

 private:
  std::vector<eng::Ref<eng::Transform>> _joints;
};

}  // namespace game
