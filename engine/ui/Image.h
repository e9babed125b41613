#pragma once
#include <string>

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBatch.h"

namespace eng {

// A filled rect: a picture (or plain colour) tinted by its colour, with rounded corners
// or a circle mask (portraits), partly drawn by its fill amount. Horizontal fills from
// the left, vertical from the bottom, radial clockwise from the top.
class Image final : public Graphic {
 public:
  std::string TypeName() const override { return "Image"; }
  void Fields(FieldVisitor& v) override;
  void Draw(UiBatch& batch, const UiLayout& rect) override;

  const Picture& picture() const { return picture_; }
  void SetPicture(Picture&& p) { picture_ = std::move(p); }
  // Copies into the path storage the image already has, so with room kept ahead
  // (ReservePicture) showing a picture held elsewhere allocates nothing.
  void SetPicture(const Picture& p) { picture_.path = p.path; }
  void ReservePicture(std::size_t pathLength) { picture_.path.reserve(pathLength); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  bool circle() const { return circle_; }
  void SetCircle(bool c) { circle_ = c; }

 private:
  Picture picture_;
  float fillAmount_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float cornerRadius_ = 0.0f;  // reference units
  bool circle_ = false;
};

}  // namespace eng
