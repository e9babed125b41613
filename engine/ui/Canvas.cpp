/*
 * Fits the reference resolution to the current screen and derives the root layout from that scale.
 * Without an engine, both steps use a default Screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"

namespace eng {

void Canvas::Fields(FieldVisitor& v) {
  v.Field("_referenceResolution", referenceResolution_, {1.0, 100000.0});
  v.Field("_sortOrder", sortOrder_);
  v.Field("_worksWhilePaused", worksWhilePaused_);
}

float Canvas::ScaleFactor() const {
  const Engine* e = enginePtr();
  const Screen screen = e ? e->screen() : Screen{};
  const float rw = referenceResolution_.x > 0.0f ? referenceResolution_.x : 1080.0f;
  const float rh = referenceResolution_.y > 0.0f ? referenceResolution_.y : 1920.0f;
  // The smaller ratio wins, so the whole reference area fits: a 1080x2400 screen against 1080x1920
  // gives min(1, 1.25) = 1.
  const float s = std::min(static_cast<float>(screen.width) / rw, static_cast<float>(screen.height) / rh);
  // A screen with no size would give 0, which RootLayout divides by.
  return s > 0.0f ? s : 1.0f;
}

UiLayout Canvas::RootLayout() const {
  const Engine* e = enginePtr();
  const Screen screen = e ? e->screen() : Screen{};
  const float s = ScaleFactor();
  const Vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  UiLayout l;
  l.toScreen = glm::mat3(s, 0.0f, 0.0f, 0.0f, s, 0.0f, pixels.x * 0.5f, pixels.y * 0.5f, 1.0f);
  // Half the screen in reference units: 1080x2400 pixels at scale 1 give (540, 1200).
  l.rectMax = pixels / (2.0f * s);
  l.rectMin = -l.rectMax;
  return l;
}

bool Canvas::IsRoot() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->object().GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace eng
