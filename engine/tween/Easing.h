#pragma once
#include <string_view>

namespace eng {

// The standard easing equations. Out-back overshoots with 1.70158.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

// Eased value for t in [0, 1]; exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

// "OutQuad", "linear", "InOutSine": case-insensitive; false if unknown.
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace eng
