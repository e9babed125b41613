#pragma once
// Our maths types to Bullet's and back, for engine/physics only.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Math.h"

namespace eng::physics_detail {

// A rigid placement: what a transform, a Bullet object or a compound child is at.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  friend bool operator==(const Pose&, const Pose&) = default;
};

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

// A body's Bullet frame sits at its centre of mass `com` (in the object's frame); the
// object's own frame is shifted from it.
inline btTransform BodyTransform(const Pose& object, const Vec3& com) {
  return btTransform(ToBt(object.rotation), ToBt(object.position + object.rotation * com));
}
inline Pose ObjectPose(const btTransform& body, const Vec3& com) {
  const Quat r = glm::normalize(ToQuat(body.getRotation()));
  return {ToVec(body.getOrigin()) - r * com, r};
}

}  // namespace eng::physics_detail
