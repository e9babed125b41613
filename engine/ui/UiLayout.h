#pragma once
#include <glm/mat3x3.hpp>

#include "engine/math/Math.h"

namespace eng {

// Where a UI rect is on screen: its own space (reference units, origin at its pivot)
// mapped to screen pixels from the lower-left corner by a 2D affine matrix.
struct UiLayout {
  glm::mat3 toScreen{1.0f};
  Vec2 rectMin{0.0f};  // the rect in its own space
  Vec2 rectMax{0.0f};

  Vec2 size() const { return rectMax - rectMin; }
  Vec2 center() const { return (rectMin + rectMax) * 0.5f; }
  Vec2 ToScreen(Vec2 local) const { return Vec2(toScreen * glm::vec3(local, 1.0f)); }
  // Screen pixels back into the rect's own space (a collapsed rect maps everything to its pivot).
  Vec2 ToLocal(Vec2 screen) const;
  bool Contains(Vec2 screen) const;
  // Pixels per reference unit along the rect's own x and y axes.
  Vec2 AxisScale() const { return {glm::length(Vec2(toScreen[0])), glm::length(Vec2(toScreen[1]))}; }
  // Axis-aligned screen bounds of the (possibly rotated) rect.
  void ScreenBounds(Vec2& min, Vec2& max) const;
};

}  // namespace eng
