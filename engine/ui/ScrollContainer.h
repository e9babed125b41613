#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {

// A vertical list: lays its active children out as rows from its top edge down, each
// centred horizontally, `_spacing` apart, `_padding` inside the top and bottom edges.
// Every row is anchored at the container's pivot, so a row's local y is its offset from
// the container's origin: moving the container by minus a row's local y brings that row
// to where the origin was (give the container a top pivot to scroll rows to its top).
// Scrolling is the game's: it tweens the container's local y. Rows keep their own
// scale (pulses); after all per-frame work their positions are laid again whenever what
// they follow changed (a row shown, hidden, added, resized or moved by hand, the spacing),
// so a list that only scrolls or pulses costs one look at each row.
class ScrollContainer final : public Behaviour {
 public:
  std::string TypeName() const override { return "ScrollContainer"; }
  void Fields(FieldVisitor& v) override;

  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  float padding() const { return padding_; }
  void SetPadding(float p) { padding_ = p; }

  // Places the rows now; with `_fitHeight` the container's height becomes the content's.
  void Layout();
  float contentHeight() const { return contentHeight_; }

  void OnLateFrame() override {
    if (!Unchanged()) Layout();
  }

 protected:
  void OnEnable() override { Layout(); }

 private:
  float spacing_ = 0.0f;
  float padding_ = 0.0f;
  bool fitHeight_ = true;
  float contentHeight_ = 0.0f;
  bool warned_ = false;

  // What the last layout was made from and gave, to tell whether a frame needs another.
  struct LaidRow {
    Ref<Transform> row;
    Ref<UiRect> rect;  // empty: the row was hidden or had no rect
    bool active = false;
    Vec2 size{0.0f}, pivot{0.0f};
    Vec3 at{0.0f};
  };
  bool Unchanged() const;
  Ref<UiRect> self_;
  Vec2 selfSize_{0.0f}, selfPivot_{0.0f}, selfAnchorMin_{0.0f}, selfAnchorMax_{0.0f};
  float laidSpacing_ = 0.0f, laidPadding_ = 0.0f;
  bool laidFitted_ = false;
  bool laid_ = false;
  std::vector<LaidRow> laidRows_;
};

}  // namespace eng
