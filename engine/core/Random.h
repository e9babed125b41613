#pragma once
#include <cstdint>

namespace eng {

// The game's one source of randomness: seeding it replays a run exactly.
namespace Random {
void Seed(std::uint64_t seed);
std::uint64_t CurrentSeed();
// Uniform integer in [min, max); returns min when the range is empty.
int Range(int min, int max);
// Uniform float in [min, max], both ends included.
float Range(float min, float max);
// Uniform float in [0, 1].
float Value();
}  // namespace Random

}  // namespace eng
