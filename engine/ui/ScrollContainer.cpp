/*
 * Stacks the active children that have a UiRect downward from the container's top edge. Layout
 * passes over the children twice, first to sum the content height and then to place the rows, and
 * stores a snapshot of what it read and wrote. Unchanged compares the live objects with that
 * snapshot, and a late frame lays out again when it returns false, so an input added to Layout
 * needs a check there too.
 */
#include "engine/ui/ScrollContainer.h"

#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiRect.h"

namespace eng {

void ScrollContainer::Fields(FieldVisitor& v) {
  v.Field("_spacing", spacing_, kLengthRange);
  v.Field("_padding", padding_, kLengthRange);
  v.Field("_fitHeight", fitHeight_);
}

bool ScrollContainer::Unchanged() const {
  const UiRect* self = self_.Get();
  if (!laid_ || !self || self->size() != selfSize_ || self->pivot() != selfPivot_ ||
      self->anchorMin() != selfAnchorMin_ || self->anchorMax() != selfAnchorMax_ || spacing_ != laidSpacing_ ||
      padding_ != laidPadding_ || fitHeight_ != laidFitted_)
    return false;
  // A list that stretches with its parent follows the screen's size too: laid every frame.
  if (self->anchorMin() != self->anchorMax()) return false;
  const std::vector<Transform*>& children = transform().children();
  if (children.size() != laidRows_.size()) return false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const LaidRow& laid = laidRows_[i];
    const Transform* child = children[i];
    // Entries are matched by index, so reordering the children counts as a change, just as hiding
    // one does.
    if (laid.row.Get() != child || child->object().activeSelf() != laid.active) return false;
    if (!laid.active) continue;
    const UiRect* r = laid.rect.Get();
    if (!r) {
      if (child->object().GetComponent<UiRect>()) return false;  // a rect added since
      continue;
    }
    if (r->size() != laid.size || r->pivot() != laid.pivot || r->anchorMin() != selfPivot_ ||
        r->anchorMax() != selfPivot_ || child->localPosition() != laid.at)
      return false;
  }
  return true;
}

void ScrollContainer::Layout() {
  UiRect* self = GetComponent<UiRect>();
  // Cleared before the early return: without a UiRect each frame tries again and picks up one
  // added later, while warned_ keeps the error to one.
  laid_ = false;
  if (!self) {
    if (!warned_) log().Error("ScrollContainer '" + name() + "' needs a UiRect on its object to lay out rows");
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
  if (rows > 1) content += spacing_ * static_cast<float>(rows - 1);
  contentHeight_ = content;
  const bool fixedHeight = self->anchorMin().y == self->anchorMax().y;
  // With split vertical anchors the size is an amount added to the parent's span, so the content
  // height is written only when the anchors meet.
  if (fitHeight_ && fixedHeight && self->size().y != content) self->SetSize({self->size().x, content});

  // The container's own size: from its layout when it stretches with its parent.
  Vec2 size = self->size();
  if (!fixedHeight || self->anchorMin().x != self->anchorMax().x)
    if (const auto l = self->Layout()) size = l->size();

  float top = (1.0f - pivot.y) * size.y - padding_;
  const float centreX = (0.5f - pivot.x) * size.x;
  laidRows_.clear();  // keeps its room: a list of the same length lays out without allocating
  for (Transform* child : transform().children()) {
    // Hidden and rectless children get an entry too, or the count check in Unchanged would fail on
    // each frame.
    LaidRow& laid = laidRows_.emplace_back();
    laid.row = *child;
    laid.active = child->object().activeSelf();
    UiRect* r = laid.active ? child->object().GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    if (r->anchorMin() != pivot || r->anchorMax() != pivot) r->SetAnchor(pivot);
    const Vec2 rs = r->size();
    const Vec3 old = child->localPosition();
    // With pivot y 1, padding 10, spacing 5 and centre-pivoted rows 40 and 60 high, the content is
    // 125, top starts at -10 and the rows land at y -30 and -85.
    const Vec3 want(centreX + (r->pivot().x - 0.5f) * rs.x, top - (1.0f - r->pivot().y) * rs.y, old.z);
    if (want != old) child->SetLocalPosition(want);
    top -= rs.y + spacing_;
    laid.rect = *r;
    laid.size = rs;
    laid.pivot = r->pivot();
    laid.at = want;
  }
  // Taken after SetSize, so the height fitted above is not seen as a change next frame.
  self_ = *self;
  selfSize_ = self->size();
  selfPivot_ = pivot;
  selfAnchorMin_ = self->anchorMin();
  selfAnchorMax_ = self->anchorMax();
  laidSpacing_ = spacing_;
  laidPadding_ = padding_;
  laidFitted_ = fitHeight_;
  laid_ = true;
}

}  // namespace eng
