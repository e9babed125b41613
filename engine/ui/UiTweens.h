#pragma once
#include "engine/tween/Tween.h"

namespace eng {

class Graphic;
class Image;

// Tweens of UI properties; they end quietly when the graphic is destroyed.
ValueTweener<Vec4> TweenColor(Graphic& graphic, const Color& to, float duration);
ValueTweener<float> TweenFillAmount(Image& image, float to, float duration);

}  // namespace eng
