#pragma once
// Positions and turns compared with room for float rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Math.h"

namespace testcommon {

inline void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, const std::string& why = "", float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << why;
  EXPECT_NEAR(a.y, b.y, tol) << why;
  EXPECT_NEAR(a.z, b.z, tol) << why;
}

// Same orientation: q and -q alike, and Euler triples that name one turn.
inline bool SameRotation(const eng::Quat& a, const eng::Quat& b, float tol = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < tol;
}

}  // namespace testcommon
