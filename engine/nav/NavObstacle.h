#pragma once
#include "engine/nav/NavSource.h"

namespace eng {

// Marks a wall or prop: the box is solid from its bottom to its top, nothing is walkable
// on or under it, and agents keep their radius away from it. A box lower than the bake's
// maximum climb can be stepped onto instead.
class NavObstacle final : public NavSource {
 public:
  std::string TypeName() const override { return "NavObstacle"; }
  bool walkable() const override { return false; }
};

}  // namespace eng
