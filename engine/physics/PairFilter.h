#pragma once
// Which pairs of Bullet objects are worth a narrow-phase test (the rules are in
// PhysicsWorld.h). Internal to engine/physics.
#include "engine/physics/PhysicsInternal.h"

namespace eng::physics_detail {

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* a = o0 ? static_cast<const ProxyInfo*>(o0->getUserPointer()) : nullptr;
    auto* b = o1 ? static_cast<const ProxyInfo*>(o1->getUserPointer()) : nullptr;
    if (!a || !b) return true;
    const bool ta = a->collider && a->collider->trigger;
    const bool tb = b->collider && b->collider->trigger;
    if (ta && tb) return false;
    if (a->body && a->body == b->body) return false;
    if (!ta && !tb) {
      const bool da = a->body && !a->body->kinematic;
      const bool db = b->body && !b->body->kinematic;
      return da || db || (a->body && b->body);
    }
    return a->body || b->body;
  }
};

// Compound children of two bodies, or of a body and a standalone collider: the layer matrix
// decides per collider, not per body.
inline bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderState*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderState*>(s1->getUserPointer());
  if (!a || !b || a->world != b->world) return true;
  return a->world->LayersCollide(a->layer, b->layer);
}

}  // namespace eng::physics_detail
