#pragma once

namespace eng {
class Transform;
}

namespace game {

// What a part mounted on a robot asks of it: which of its joints is the head.
class IRobot {
 public:
  virtual ~IRobot() = default;
  virtual eng::Transform* GetHead() const = 0;
};

}  // namespace game
