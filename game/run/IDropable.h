#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

// A runner that can be knocked down: runners call it on each other when they bump, cars on
// whatever they hit. Found on the root object that a contact or trigger reports.
class IDropable {
 public:
  virtual ~IDropable() = default;
  // The runner's root: callers read its position and search it for the part container.
  virtual eng::Transform& ObjectTransform() = 0;
  // Part of the contract; nothing calls it and both runners ignore it.
  virtual void Drop(const eng::Vec3& fallEndPoint) = 0;
  // Knocks the runner down and throws it along a hop to fallEndPoint. wouldDrop is true
  // exactly when the runner was standing at the call.
  virtual void Drop(const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop) = 0;
};

}  // namespace game
