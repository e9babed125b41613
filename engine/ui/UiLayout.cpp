/*
 * Converts points between screen pixels and a rect's own space through the linear part and
 * translation of toScreen, and bounds a rotated rect by its four corners.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace eng {

Vec2 UiLayout::ToLocal(Vec2 screen) const {
  const glm::mat2 m{Vec2(toScreen[0]), Vec2(toScreen[1])};
  const float det = glm::determinant(m);
  if (std::abs(det) < 1e-12f) return Vec2(0.0f);
  return glm::inverse(m) * (screen - Vec2(toScreen[2]));
}

bool UiLayout::Contains(Vec2 screen) const {
  const glm::mat2 m{Vec2(toScreen[0]), Vec2(toScreen[1])};
  // ToLocal answers the pivot for a collapsed matrix, which could count as inside, so that case is
  // refused first.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  const Vec2 p = ToLocal(screen);
  return p.x >= rectMin.x && p.x <= rectMax.x && p.y >= rectMin.y && p.y <= rectMax.y;
}

void UiLayout::ScreenBounds(Vec2& min, Vec2& max) const {
  const Vec2 corners[4] = {ToScreen(rectMin), ToScreen({rectMax.x, rectMin.y}), ToScreen(rectMax),
                           ToScreen({rectMin.x, rectMax.y})};
  min = max = corners[0];
  for (const Vec2& c : corners) {
    min = glm::min(min, c);
    max = glm::max(max, c);
  }
}

}  // namespace eng
