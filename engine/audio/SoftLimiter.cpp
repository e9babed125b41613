#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Fast enough to catch the start of a pile-up within a few milliseconds, slow enough that
// the gain does not follow each wave of a low tone (which would distort it).
constexpr float kAttackSeconds = 0.002f;
constexpr float kReleaseSeconds = 0.15f;

float Coefficient(float seconds, int rate) { return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(rate))); }
}  // namespace

SoftLimiter::SoftLimiter(int sampleRate)
    : attack_(Coefficient(kAttackSeconds, sampleRate)), release_(Coefficient(kReleaseSeconds, sampleRate)) {}

float SoftLimiter::Knee(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  // tanh leaves the knee with slope 1, so the curve bends without a corner.
  const float room = 1.0f - kKnee;
  const float y = kKnee + room * std::tanh((a - kKnee) / room);
  // tanh rounds to 1 in float far past the knee; full scale itself is never reached.
  return std::copysign(std::min(y, 0.99999f), x);
}

void SoftLimiter::Process(float& left, float& right) {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  level_ += (peak - level_) * (peak > level_ ? attack_ : release_);
  gain_ = level_ > kThreshold ? kThreshold / level_ : 1.0f;
  left = Knee(left * gain_);
  right = Knee(right * gain_);
}

}  // namespace eng
