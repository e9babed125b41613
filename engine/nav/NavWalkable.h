#pragma once
#include "engine/nav/NavSource.h"

namespace eng {

// Marks a floor: the box's upward-facing surfaces (up to the bake's maximum slope) are
// walkable. A box of zero height is a flat floor.
class NavWalkable final : public NavSource {
 public:
  std::string TypeName() const override { return "NavWalkable"; }
  bool walkable() const override { return true; }
};

}  // namespace eng
