#pragma once
#include "engine/math/Math.h"

namespace eng {

// The six planes of a view volume, normals inward, for culling by bounding sphere.
struct Frustum {
  Vec4 planes[6];

  bool Sees(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }

  // From a view-projection matrix (GL clip space).
  static Frustum From(const Mat4& m) {
    Frustum f;
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
    return f;
  }
};

}  // namespace eng
