#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiLayout.h"

namespace eng {

// The root of a screen-space UI tree. Its rect is the whole screen, measured in
// reference units: the reference resolution is scaled uniformly to fit the screen, so
// the reference area is always fully visible and a wider or taller screen gives more room.
// Canvases draw after the 3D scene, by sort order, then hierarchy order; a canvas
// inside another canvas is just a rect of the outer one.
class Canvas final : public Component {
 public:
  std::string TypeName() const override { return "Canvas"; }
  void Fields(FieldVisitor& v) override;

  const Vec2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  // Its buttons take taps while the engine is paused (the pause menu); every other canvas
  // is still drawn then, but does not react.
  bool worksWhilePaused() const { return worksWhilePaused_; }
  void SetWorksWhilePaused(bool on) { worksWhilePaused_ = on; }

  // Screen pixels per reference unit for the current screen.
  float ScaleFactor() const;
  // The canvas rect: the screen in reference units, origin at the screen centre.
  UiLayout RootLayout() const;
  // True when no ancestor carries a canvas (this one is drawn on its own).
  bool IsRoot() const;

 private:
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  int sortOrder_ = 0;
  bool worksWhilePaused_ = false;
};

}  // namespace eng
