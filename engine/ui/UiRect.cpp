/*
 * Works out where a UI object lies on screen by chaining layouts from the outermost canvas down,
 * and does the reverse to place an object at a screen point. ChildLayout takes one step from
 * parent to child, and LayoutOf finds the canvas and repeats that step along the path. The placing
 * methods turn screen pixels back into a local position. Layouts are not cached: each query walks
 * the hierarchy again.
 */
#include "engine/ui/UiRect.h"

#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"

namespace eng {

void UiRect::Fields(FieldVisitor& v) {
  v.Field("_anchorMin", anchorMin_);
  v.Field("_anchorMax", anchorMax_);
  v.Field("_pivot", pivot_);
  v.Field("_size", size_, {-10000.0, 10000.0});
  v.Field("_clipChildren", clipChildren_);
}

UiLayout UiRect::ChildLayout(const UiLayout& parent, const Transform& child, bool drawing) {
  // An object without a UiRect gets its parent's full size, so a plain grouping object passes the
  // area on.
  const UiRect* r = child.object().GetComponent<UiRect>();
  const Vec2 anchorMin = r ? r->anchorMin_ : Vec2(0.0f);
  const Vec2 anchorMax = r ? r->anchorMax_ : Vec2(1.0f);
  const Vec2 pivot = r ? r->pivot_ : Vec2(0.5f);
  const Vec2 delta = r ? r->size_ : Vec2(0.0f);

  const Vec2 span = parent.size();
  const Vec2 a0 = parent.rectMin + anchorMin * span;
  const Vec2 a1 = parent.rectMin + anchorMax * span;
  // size_ is added to the anchored span: anchors 0 and 1 across 200 units with size -20 give 180,
  // while meeting anchors give size_ itself.
  const Vec2 size = (a1 - a0) + delta;
  const Vec2 origin = a0 + (a1 - a0) * pivot + Vec2(child.localPosition());

  // Rotation about z and scale, about the pivot.
  const Quat& q = child.localRotation();
  Vec2 scale(child.localScale());
  if (drawing && r) scale *= r->feedbackScale_;
  const Vec2 ax = Vec2(q * kRight) * scale.x;
  const Vec2 ay = Vec2(q * kUp) * scale.y;
  const glm::mat3 local(ax.x, ax.y, 0.0f, ay.x, ay.y, 0.0f, origin.x, origin.y, 1.0f);

  UiLayout out;
  out.toScreen = parent.toScreen * local;
  // The origin is the pivot: pivot (0, 1) and size 100 x 50 give a rect from (0, -50) to (100, 0).
  out.rectMin = -pivot * size;
  out.rectMax = (Vec2(1.0f) - pivot) * size;
  return out;
}

namespace {
// The layout of t, laid out from the outermost canvas `root` down (t is root or below it).
UiLayout LayoutBelow(const Transform& t, const Transform& root) {
  if (&t == &root) return root.object().GetComponent<Canvas>()->RootLayout();
  return UiRect::ChildLayout(LayoutBelow(*t.parent(), root), t);
}
}  // namespace

std::optional<UiLayout> UiRect::LayoutOf(const Transform& t) {
  const Transform* root = nullptr;  // the outermost canvas above t (or t itself)
  // Does not stop at the first canvas: one nested in another is laid out like any other child.
  for (const Transform* p = &t; p; p = p->parent())
    if (p->object().GetComponent<Canvas>()) root = p;
  if (!root) return std::nullopt;
  return LayoutBelow(t, *root);
}

std::optional<UiLayout> UiRect::Layout() const { return LayoutOf(transform()); }

bool UiRect::ContainsScreenPoint(Vec2 pixels) const {
  const auto l = Layout();
  return l && l->Contains(pixels);
}

bool UiRect::KeepWithin(const UiLayout& area) {
  const auto mine = Layout();
  if (!mine) return false;
  Vec2 mn, mx, lo, hi;
  mine->ScreenBounds(mn, mx);
  area.ScreenBounds(lo, hi);
  Vec2 shift(0.0f);
  for (int i = 0; i < 2; ++i) {
    // Too big to fit on this axis, so centred: bounds -10 to 150 in an area 0 to 100 shift by -20.
    // A rect at 90 to 130 would fit and moves by -30 instead.
    if (mx[i] - mn[i] > hi[i] - lo[i])
      shift[i] = (lo[i] + hi[i] - mn[i] - mx[i]) * 0.5f;
    else if (mn[i] < lo[i])
      shift[i] = lo[i] - mn[i];
    else if (mx[i] > hi[i])
      shift[i] = hi[i] - mx[i];
  }
  if (shift == Vec2(0.0f)) return true;
  const bool behind = behindCamera_;
  // Local (0, 0) is the pivot, so shifting its screen point moves the whole rect. The call
  // overwrites behindCamera_, hence the saved value.
  SetScreenPosition(mine->ToScreen(Vec2(0.0f)) + shift);
  behindCamera_ = behind;  // sliding never brings back what the camera cannot see
  return true;
}

bool UiRect::KeepWithinParent() {
  const Transform* parent = transform().parent();
  const auto area = parent ? LayoutOf(*parent) : std::nullopt;
  return area && KeepWithin(*area);
}

// Depth 1 counts as in front of the camera.
bool UiRect::SetScreenPosition(Vec2 pixels) { return SetScreenPosition(Vec3(pixels, 1.0f)); }

bool UiRect::SetScreenPosition(const Vec3& p) {
  const Transform* parent = transform().parent();
  const auto pl = parent ? LayoutOf(*parent) : std::nullopt;
  if (!pl || object().GetComponent<Canvas>()) {
    log().Warning("UiRect '" + name() + "' is not under a canvas: it cannot be placed at a screen point");
    return false;
  }
  const Vec2 span = pl->size();
  const Vec2 a0 = pl->rectMin + anchorMin_ * span;
  const Vec2 a1 = pl->rectMin + anchorMax_ * span;
  // Must agree with the origin in ChildLayout: the local position is the offset from this point.
  const Vec2 anchorPoint = a0 + (a1 - a0) * pivot_;
  const Vec2 offset = pl->ToLocal(Vec2(p)) - anchorPoint;
  const Vec3 old = transform().localPosition();
  transform().SetLocalPosition({offset.x, offset.y, old.z});
  // On the camera's plane the projection has no depth to divide by and mirrors the point:
  // that counts as behind too.
  behindCamera_ = p.z <= 0.0f;
  return true;
}

}  // namespace eng
