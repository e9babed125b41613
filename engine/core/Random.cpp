#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace eng::Random {
namespace {
std::uint64_t g_seed = 0x5EEDu;
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(g_seed);
  return gen;
}
}  // namespace

void Seed(std::uint64_t seed) {
  g_seed = seed;
  Gen().seed(seed);
}
std::uint64_t CurrentSeed() { return g_seed; }

int Range(int min, int max) {
  if (max <= min) return min;
  // Rejection sampling: no modulo bias, and the same draws on every platform.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t x;
  do x = Gen()();
  while (x >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

float Value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  const std::uint32_t bits = static_cast<std::uint32_t>(Gen()() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Range(float min, float max) {
  // Rounding can carry min + (max - min) one step past max.
  const float x = min + (max - min) * Value();
  return min <= max ? std::clamp(x, min, max) : std::clamp(x, max, min);
}

}  // namespace eng::Random
