/*
 * Computes easing curves in closed form and translates between curves and their names. Evaluate is
 * a pure function of the curve and the time fraction, while ParseEase and EaseName search one
 * shared table in opposite directions. A new curve needs both a case in the switch and a row in
 * the table; otherwise it evaluates as linear and is named "Linear".
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace eng {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends return early because some formulas miss them: InElastic would give about -0.0005 at
  // 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The InOut curves join two halves at t = 0.5; here 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    // Rises past 1 before settling: at t = 0.5, u is -0.5 and the result is about 1.088. Callers
    // must accept values outside [0, 1] from the Back and Elastic curves.
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) /
                       2.0f;
    case Ease::InElastic: {
      constexpr float c4 = 2.0f * kPi / 3.0f;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    }
    // A sine wave with a period of 0.3 in t, damped by the power of two; t = 0.5 gives 1.015625.
    case Ease::OutElastic: {
      constexpr float c4 = 2.0f * kPi / 3.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float c5 = 2.0f * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    }
  }
  // Reached only by a value that is none of the enumerators.
  return t;
}

namespace {
struct Named {
  const char* name;
  Ease ease;
};
constexpr Named kNames[] = {
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
    {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
};
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char other than EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

// Leaves out untouched when no name matches, so a caller can preset its default.
bool ParseEase(std::string_view name, Ease& out) {
  for (const auto& n : kNames)
    if (SameIgnoringCase(name, n.name)) {
      out = n.ease;
      return true;
    }
  return false;
}

const char* EaseName(Ease ease) {
  for (const auto& n : kNames)
    if (n.ease == ease) return n.name;
  return "Linear";
}

}  // namespace eng
