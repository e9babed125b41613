#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiLayout.h"

namespace eng {

class Transform;

// The rectangle of a UI object inside its parent's rectangle. Anchors (0..1 of the
// parent) give the anchor box; the rect is that box grown by `size` (with both anchors
// on one point, `size` is simply the rect's size). The pivot (0..1 of the rect) sits at
// the anchor box's point under the pivot plus the Transform's local position (x, y), in
// reference units; the Transform's local scale and z rotation apply about the pivot.
// So tweens of local x/y, scale and rotation move UI like any other object.
//
// A UI object without a UiRect fills its parent (anchors 0..1, size 0, pivot centre).
class UiRect final : public Component {
 public:
  std::string TypeName() const override { return "UiRect"; }
  void Fields(FieldVisitor& v) override;

  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& size() const { return size_; }
  bool clipChildren() const { return clipChildren_; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetAnchor(Vec2 point) { SetAnchors(point, point); }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  void SetSize(Vec2 size) { size_ = size; }
  // Children are drawn cut to this rect's screen bounds (scrolling lists).
  void SetClipChildren(bool clip) { clipChildren_ = clip; }

  // Puts the pivot at a screen point in pixels, as a camera's world-to-screen gives it
  // (x, y from the lower-left, z the distance in front of the camera). A point behind
  // the camera or on its plane (z <= 0) hides the rect and its children until it is
  // placed in front again.
  // Does nothing (and returns false) when the object is not under a canvas.
  bool SetScreenPosition(const Vec3& screenPoint);
  // Puts the pivot at a flat screen point in pixels (a finger's, a clamped label's): there
  // is no camera to be behind, so the rect is always shown.
  bool SetScreenPosition(Vec2 pixels);
  bool behindCamera() const { return behindCamera_; }
  // Slides the rect, by moving its pivot, so that its screen bounds lie inside the area's
  // (centred on it where it is the larger). False when it is not under a canvas.
  bool KeepWithin(const UiLayout& area);
  // KeepWithin its parent's rect: a label over the world kept to the part of the screen
  // its parent marks out. False with no parent rect under a canvas.
  bool KeepWithinParent();

  // Extra scale about the pivot used only for drawing (button press feedback), so it
  // never fights the game's own scale tweens.
  float feedbackScale() const { return feedbackScale_; }
  void SetFeedbackScale(float s) { feedbackScale_ = s; }

  // The rect on screen now, or nullopt when the object is not under a live canvas.
  std::optional<UiLayout> Layout() const;
  bool ContainsScreenPoint(Vec2 pixels) const;

  // Layout of any transform under a canvas (it need not carry a UiRect).
  static std::optional<UiLayout> LayoutOf(const Transform& t);
  // The child's layout inside its parent's. With `drawing`, feedback scale applies too.
  static UiLayout ChildLayout(const UiLayout& parent, const Transform& child, bool drawing = false);

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_{100.0f, 100.0f};
  bool clipChildren_ = false;
  bool behindCamera_ = false;
  float feedbackScale_ = 1.0f;
};

}  // namespace eng
