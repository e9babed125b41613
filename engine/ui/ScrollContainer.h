#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {

// A vertical list: lays its active children out as rows from its top edge down, each
// centred horizontally, `_spacing` apart, `_padding` inside the top and bottom edges.
// Every row is anchored at the container's pivot, so a row's local y is its offset from
// the container's origin: moving the container by minus a row's local y brings that row
// to where the origin was (give the container a top pivot to scroll rows to its top).
// Scrolling is the game's: it tweens the container's local y. Rows keep their own
// scale (pulses); their positions are re-laid every frame after all per-frame work.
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

  void OnLateFrame() override { Layout(); }

 protected:
  void OnEnable() override { Layout(); }

 private:
  float spacing_ = 0.0f;
  float padding_ = 0.0f;
  bool fitHeight_ = true;
  float contentHeight_ = 0.0f;
  bool warned_ = false;
};

}  // namespace eng
