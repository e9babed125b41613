#pragma once
#include <cstdint>
#include <random>

namespace eng {

// A seeded stream of random numbers: seeding it again replays its draws exactly, on every
// platform. The engine owns two (Engine::random() and Engine::cosmeticRandom()), so what only
// looks different never moves what plays differently.
class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x5EEDu;

  explicit Random(std::uint64_t seed = kDefaultSeed) : seed_(seed), gen_(seed) {}

  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  // Uniform integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value();
  // 64 raw bits, for a generator of its own to start from.
  std::uint64_t Bits() { return gen_(); }

 private:
  std::uint64_t seed_;
  std::mt19937_64 gen_;
};

}  // namespace eng
