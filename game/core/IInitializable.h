#pragma once

namespace game {

// One-time set-up of an object the level-opening routine creates, called right after
// it is made and before its first frame.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Init() = 0;
};

}  // namespace game
