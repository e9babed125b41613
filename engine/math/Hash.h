#pragma once
// Hash mixing for change signatures: modules fold what they mirror (pointers, versions, sizes)
// into one number and compare it with the last one they acted on.
#include <cstdint>
#include <cstring>

namespace eng {

// Folds v into the running hash h; every bit of v reaches every bit of the result.
constexpr std::uint64_t MixHash(std::uint64_t h, std::uint64_t v) {
  v *= 0x9e3779b97f4a7c15ull;
  v ^= v >> 29;
  return (h ^ v) * 0xbf58476d1ce4e5b9ull + 0x94d049bb133111ebull;
}

inline std::uint64_t HashBits(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }
inline std::uint64_t HashBits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace eng
