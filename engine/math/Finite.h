#pragma once
// Checks for values that came from data or game code before they reach a library that
// would crash or hang on an infinity or a NaN.
#include <cmath>

#include "engine/math/Math.h"

namespace eng {

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

}  // namespace eng
