/*
 * Ties a UI property's getter and setter to a generic tween, capturing a Ref instead of the
 * reference because the lambdas outlive the call.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng {

ValueTweener<Vec4> TweenColor(Graphic& graphic, const Color& to, float duration) {
  Ref<Graphic> g(graphic);
  return TweenVec4(
      graphic, [g] { return g->color(); }, [g](const Vec4& c) { g->SetColor(c); }, to, duration);
}

ValueTweener<float> TweenFillAmount(Image& image, float to, float duration) {
  Ref<Image> i(image);
  return TweenFloat(
      image, [i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, to, duration);
}

}  // namespace eng
