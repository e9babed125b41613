#pragma once
// Where things are, as the physics world reads it from transforms. Internal to engine/physics.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace eng::physics_detail {

inline Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// The same pose but for float noise: a pose written back unchanged is not a teleport.
inline bool Near(const Pose& a, const Pose& b) {
  const float dp = glm::length(a.position - b.position);
  const float dq = 1.0f - std::abs(glm::dot(a.rotation, b.rotation));
  return dp <= 1e-5f * (1.0f + glm::length(a.position)) && dq <= 1e-7f;
}

// A solid collider's pose in its body's object frame, with the body object's scale applied:
// scale, rotate and translate through each transform below the body.
inline Pose PoseInBody(const Transform& collider, const Vec3& center, const SceneObject& body) {
  Vec3 p = center;
  Quat q = kIdentity;
  for (const Transform* x = &collider; x && &x->object() != &body; x = x->parent()) {
    p = x->localPosition() + x->localRotation() * (x->localScale() * p);
    q = x->localRotation() * q;
  }
  return {body.transform().lossyScale() * p, glm::normalize(q)};
}

// Where a standalone collider (a trigger or a static solid) sits in the world.
inline btTransform ColliderWorldTransform(const Transform& collider, const Vec3& center) {
  return btTransform(ToBt(collider.rotation()), ToBt(collider.TransformPoint(center)));
}

}  // namespace eng::physics_detail
