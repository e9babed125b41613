#include "engine/core/Random.h"

#include <algorithm>

namespace eng {

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  gen_.seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Rejection sampling: no modulo bias, and the same draws on every platform.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t x;
  do x = gen_();
  while (x >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  const std::uint32_t bits = static_cast<std::uint32_t>(gen_() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
  // Rounding can carry min + (max - min) one step past max.
  const float x = min + (max - min) * Value();
  return min <= max ? std::clamp(x, min, max) : std::clamp(x, max, min);
}

}  // namespace eng
