#pragma once
// The game's maths conventions in one place: +y up, +z forward, left-handed;
// Euler (x, y, z) in degrees applied about z, then x, then y (q = qy * qx * qz).
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, components 0..1 (sRGB as authored).
using Color = glm::vec4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rotation from Euler angles in degrees: about z, then x, then y.
inline Quat Euler(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), kRight);
  const Quat qy = glm::angleAxis(glm::radians(y), kUp);
  const Quat qz = glm::angleAxis(glm::radians(z), kForward);
  return qy * qx * qz;
}
inline Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// Inverse of Euler(): angles in degrees, x in [-90, 90], y and z in (-180, 180].
inline Vec3 ToEuler(const Quat& q) {
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // With R = Ry * Rx * Rz: m[2][1] (column 2, row 1) = -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return glm::degrees(Vec3{x, y, z});
}

inline Vec3 Forward(const Quat& q) { return q * kForward; }
inline Vec3 Right(const Quat& q) { return q * kRight; }
inline Vec3 Up(const Quat& q) { return q * kUp; }

// Rotation whose forward axis is `forward` and whose up axis leans towards `up`.
// A zero forward gives the identity; a forward parallel to up picks a stable right axis.
inline Quat LookRotation(const Vec3& forward, const Vec3& up = kUp) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return kIdentity;
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking along the up hint: use the up axis that Euler(-90/90, 0, 0) would give.
    const Vec3 hint = std::abs(f.y) > 0.9f ? Vec3(0.0f, 0.0f, f.y > 0.0f ? -1.0f : 1.0f) : kUp;
    r = glm::cross(hint, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

// Normalised linear interpolation along the shorter arc.
inline Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(
      Quat{a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t});
}

inline Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }

inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 At(float distance) const { return origin + direction * distance; }
};

// Translation * rotation * scale.
inline Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace eng
