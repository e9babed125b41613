/*
 * Stacks the active children that have a UiRect in two passes: the first sums their heights, the
 * second places them. The container's height must be settled in between, because the top edge is
 * measured from its pivot. Layout runs every late frame, so it writes sizes, anchors and positions
 * only where they differ.
 */
#include "engine/ui/ScrollContainer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiRect.h"

namespace eng {

void ScrollContainer::Fields(FieldVisitor& v) {
  v.Field("_spacing", spacing_);
  v.Field("_padding", padding_);
  v.Field("_fitHeight", fitHeight_);
}

void ScrollContainer::Layout() {
  UiRect* self = GetComponent<UiRect>();
  if (!self) {
    if (!warned_) Log::Error("ScrollContainer '" + name() + "' needs a UiRect on its object to lay out rows");
    warned_ = true;
    return;
  }
  const Vec2 pivot = self->pivot();
  // Content height first: with a fitted height the top edge depends on it.
  float content = 2.0f * padding_;
  int rows = 0;
  for (Transform* child : transform().children()) {
    const UiRect* r = child->object().activeSelf() ? child->object().GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    content += r->size().y;
    ++rows;
  }
  // Spacing lies only between rows: three rows of 100 with spacing 10 and padding 20 make 40 + 300
  // + 20 = 360.
  if (rows > 1) content += spacing_ * static_cast<float>(rows - 1);
  contentHeight_ = content;
  // With different y anchors the height follows the parent, so it is not fitted to the content.
  const bool fixedHeight = self->anchorMin().y == self->anchorMax().y;
  if (fitHeight_ && fixedHeight && self->size().y != content) self->SetSize({self->size().x, content});

  // The container's own size: from its layout when it stretches with its parent.
  Vec2 size = self->size();
  if (!fixedHeight || self->anchorMin().x != self->anchorMax().x)
    if (const auto l = self->Layout()) size = l->size();

  // For those three rows and a top pivot, top starts at -20, and rows with a centred pivot land at
  // y -70, -180 and -290.
  float top = (1.0f - pivot.y) * size.y - padding_;
  const float centreX = (0.5f - pivot.x) * size.x;
  for (Transform* child : transform().children()) {
    UiRect* r = child->object().activeSelf() ? child->object().GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    if (r->anchorMin() != pivot || r->anchorMax() != pivot) r->SetAnchor(pivot);
    const Vec2 rs = r->size();
    const Vec3 old = child->localPosition();
    const Vec3 want(centreX + (r->pivot().x - 0.5f) * rs.x, top - (1.0f - r->pivot().y) * rs.y, old.z);
    if (want != old) child->SetLocalPosition(want);
    top -= rs.y + spacing_;
  }
}

}  // namespace eng
