/*
 * Hands the batch one shape per draw, built from the fields that data or setters filled in.
 */
#include "engine/ui/Image.h"

#include "engine/ui/PictureLibrary.h"

namespace eng {

void Image::Fields(FieldVisitor& v) {
  v.Field("_picture", picture_);
  v.Color("_color", color_);
  v.Field("_fillAmount", fillAmount_, {0.0, 1.0});
  v.Enum("_fillMethod", fillMethod_, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial", 2}});
  v.Field("_cornerRadius", cornerRadius_, kLengthRange);
  v.Field("_circle", circle_);
}

void Image::Draw(UiBatch& batch, const UiLayout& rect) {
  UiShape s;
  s.color = color_;
  // The key is looked up by path on each draw, so SetPicture needs no further step to take effect.
  s.texture = batch.pictures().Key(picture_);
  s.cornerRadius = cornerRadius_;
  s.circle = circle_;
  s.fill = fillAmount_;
  s.fillMethod = fillMethod_;
  batch.AddShape(rect, s);
}

}  // namespace eng
