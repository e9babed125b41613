// Ray casts: in one scene's world, and in every loaded scene's.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/math/Finite.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::ColliderState;
using physics_detail::ProxyInfo;
using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  // With a `checker`, everything the ray meets is also checked for changes the last sync
  // could not see; `stale` then says to sync in full and cast again.
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
              const PhysicsWorld::Impl* checker)
      : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers), checker(checker) {
    // The default sub-simplex cast stops a few millimetres short of round shapes.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // Bullet asks this for each object whose bounds the ray crosses, before the exact shape test, so
  // a refusal here saves that work.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (stale) return false;  // this cast is thrown away
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
    if (!info) return false;
    // Tested before the layer filter: if an object's layer changed since the last sync, its filter
    // group is out of date and could wrongly rule it out below.
    if (checker && checker->Stale(*info)) {
      stale = true;
      return false;
    }
    // Only a first cut for a body with several solids; addSingleResult checks the layer of the
    // solid that was struck.
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
    return includeTriggers || !info->collider || !info->collider->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* info = static_cast<const ProxyInfo*>(r.m_collisionObject->getUserPointer());
    ColliderState* c = nullptr;
    if (info) {
      if (info->collider) {
        c = info->collider;
      } else if (info->body && info->body->compound) {
        // For a compound shape Bullet passes the index of the child it hit in m_triangleIndex; -1
        // here means no child is known, which leaves c null and drops the hit.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btCompoundShape& cs = *info->body->compound;
        if (child >= 0 && child < cs.getNumChildShapes())
          c = static_cast<ColliderState*>(cs.getChildShape(child)->getUserPointer());
      }
    }
    // Returning the current fraction leaves the ray at its old length, so a collider behind the
    // rejected one can still be found.
    if (!c || (LayerBit(c->layer) & layerMask) == 0 || (c->trigger && !includeTriggers)) return m_closestHitFraction;
    // Bullet does not report hits beyond the closest so far, so the last collider stored here is
    // the nearest.
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  std::uint32_t layerMask;
  bool includeTriggers;
  const PhysicsWorld::Impl* checker;
  // Mutable because needsCollision, which sets it, is const in Bullet's interface.
  mutable bool stale = false;
  ColliderState* hit = nullptr;
};

}  // namespace

bool PhysicsWorld::Impl::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
                                 bool includeTriggers) {
  out = RaycastHit{};
  const float len = glm::length(ray.direction);
  if (!Finite(ray.origin) || !Finite(ray.direction) || len < 1e-6f) {
    scene.log().Error("Raycast: the ray needs a finite origin and a non-zero direction");
    return false;
  }
  // NaN needs its own test, since it compares false with 0.
  if (std::isnan(maxDistance) || maxDistance <= 0.0f || layerMask == 0) return false;
  const float reach = std::min(maxDistance, 1e6f);  // "no limit" still needs an end point
  const Vec3 dir = ray.direction / len;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * reach);
  SyncForQuery();
  const Impl* checker = this;
  // At most two passes: the second runs with no checker, so stale stays false.
  for (;;) {
    RayCallback cb(from, to, layerMask, includeTriggers, checker);
    world->rayTest(from, to, cb);
    if (cb.stale) {
      Sync(false);
      checker = nullptr;  // everything is up to date now
      continue;
    }
    if (!cb.hasHit() || !cb.hit) return false;
    Collider& c = *cb.hit->component;
    out.collider = &c;
    out.object = &c.object();
    out.body = cb.hit->owner ? cb.hit->owner->component : nullptr;
    out.point = ToVec(cb.m_hitPointWorld);
    const Vec3 n = ToVec(cb.m_hitNormalWorld);
    out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
    // The fraction runs from 0 to 1 between the end points, and dir has length 1: with a reach of
    // 50, a fraction of 0.2 is a distance of 10.
    out.distance = cb.m_closestHitFraction * reach;
    return true;
  }
}

bool Raycast(Engine& engine, const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
             bool includeTriggers) {
  out = RaycastHit{};
  bool found = false;
  for (Scene* s : engine.loadedScenes()) {
    PhysicsWorld* w = s->FindModule<PhysicsWorld>();
    RaycastHit hit;
    if (!w || !w->Raycast(ray, maxDistance, layerMask, hit, includeTriggers)) continue;
    // The found flag lets the first hit in: a freshly reset out has distance 0, which no hit could
    // beat. On a tie the earlier scene's hit stays.
    if (!found || hit.distance < out.distance) out = hit;
    found = true;
  }
  return found;
}

}  // namespace eng
