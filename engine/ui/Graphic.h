#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class UiBatch;
struct UiLayout;

// Something a canvas draws in its object's rect: images and text.
class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

  // Adds this graphic's quads for the rect on screen.
  virtual void Draw(UiBatch& batch, const UiLayout& rect) = 0;

 protected:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace eng
