// Bringing Bullet up to date with the scene: before each step in full, before a query only
// for what moved.
#include <algorithm>

#include "engine/math/Hash.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Poses.h"

namespace eng {

using physics_detail::BodyState;
using physics_detail::ChainSignature;
using physics_detail::ColliderState;
using physics_detail::PendingDestroy;
using physics_detail::Pose;
using physics_detail::ProxyInfo;

// ---------------------------------------------------------------------------------------------
// The full sync, before a step or when the world's make-up changed

void PhysicsWorld::Impl::Sync(bool beforeStep) {
  if (filtersDirty) RefilterAll();
  // 1. Colliders: owner, role, shape and layer, from the hierarchy as it is now.
  for (auto& s : colliders) PlaceFromHierarchy(*s, Signature(*s));
  ownersDirty = false;
  for (auto& b : bodies)
    if (b->inWorld && (b->component->IsDestroyPending() || PendingDestroy(b->object->transform()))) MarkDirty(*b);

  // 2. Bodies whose make-up changed.
  for (auto& b : bodies) {
    if (b->dirty && !b->doomed) {
      b->doomed = b->component->IsDestroyPending() || PendingDestroy(b->object->transform());
      if (b->doomed)
        Detach(*b);
      else
        Rebuild(*b);
    }
  }
  structureDirty = false;

  // 3. Body poses, then 4. the colliders' poses that follow from them.
  SyncPoses(beforeStep);
}

namespace {
constexpr std::uint64_t kSeed = 0x51ed;

std::uint64_t Fold(std::uint64_t h, const Transform& t) { return MixHash(MixHash(h, HashBits(&t)), t.version()); }

// Only the whole chain's signature, for the common case that nothing in it moved. (A destroy
// without a move is for the query to notice: see Stale.)
bool Unchanged(const ColliderState& s) {
  std::uint64_t full = kSeed;
  for (const Transform* t = s.transform; t; t = t->parent()) full = Fold(full, *t);
  return full == s.fullSig;
}
}  // namespace

ChainSignature PhysicsWorld::Impl::Signature(const ColliderState& s) const {
  const Collider& c = *s.component;
  const SceneObject* ownerObject = s.owner ? s.owner->object : nullptr;
  ChainSignature sig{kSeed, kSeed, kSeed, c.IsDestroyPending()};
  bool passedOwner = false;
  for (const Transform* t = s.transform; t; t = t->parent()) {
    sig.chain = MixHash(sig.chain, HashBits(t));
    sig.full = Fold(sig.full, *t);
    sig.doomed |= t->object().IsDestroyPending();
    if (&t->object() == ownerObject) passedOwner = true;
    if (!passedOwner) sig.below = Fold(sig.below, *t);
  }
  return sig;
}

void PhysicsWorld::Impl::PlaceFromHierarchy(ColliderState& s, const ChainSignature& sig) {
  if (sig.doomed) {
    // Destroyed during the frame: out of Bullet now, unregistered when the destroy runs.
    Unplace(s);
    return;
  }
  const Collider& c = *s.component;
  s.chain = sig.chain;
  s.fullSig = sig.full;
  s.belowSig = sig.below;
  if (!s.placed || s.dirty || ownersDirty || sig.chain != s.placedChain || c.isTrigger() != s.trigger ||
      c.object().layer() != s.layer) {
    Place(s);
  } else if (sig.full != s.scaleSig) {
    s.scaleSig = sig.full;
    if (c.transform().lossyScale() != s.scale) Place(s);
  }
}

void PhysicsWorld::Impl::SyncPoses(bool beforeStep) {
  for (auto& b : bodies) {
    SyncBodyPose(*b, beforeStep);
    b->chainMoved = false;
  }
  for (auto& s : colliders) SyncColliderPose(*s);
  RefreshCompoundBounds();
  syncedWrites = scene.transformWrites();
}

void PhysicsWorld::Impl::RefreshCompoundBounds() {
  for (auto& b : bodies) {
    if (!b->childrenMoved) continue;
    b->childrenMoved = false;
    b->compound->recalculateLocalAabb();
    b->rb->activate(true);
    if (b->inWorld) world->updateSingleAabb(b->rb.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Before a query

void PhysicsWorld::Impl::SyncForQuery() {
  if (structureDirty || filtersDirty)
    Sync(false);
  else if (scene.transformWrites() != syncedWrites)
    SyncMoved();
  if (boundsLag) {
    // Dynamic bodies' broad-phase bounds lag their last step; a query wants them exact.
    boundsLag = false;
    for (auto& b : bodies)
      if (b->inWorld && !b->kinematic && b->rb->isActive()) world->updateSingleAabb(b->rb.get());
  }
}

// Only colliders whose transform chain changed since the last sync are placed and posed
// again. What changes without a transform write (a layer, a destroy during the frame) the
// query notices on what it meets: see Stale.
void PhysicsWorld::Impl::SyncMoved() {
  for (auto& sp : colliders) {
    ColliderState& s = *sp;
    if (Unchanged(s)) continue;
    if (s.owner) s.owner->chainMoved = true;
    PlaceFromHierarchy(s, Signature(s));
    if (!structureDirty) SyncColliderPose(s);
  }
  if (structureDirty) {
    Sync(false);  // re-parented into or out of a body: rebuild what that takes
    return;
  }
  // A body's object is on the chain of each of its solids: with none of them moved, it did not.
  for (auto& b : bodies) {
    if (b->chainMoved || b->solids.empty()) SyncBodyPose(*b, false);
    b->chainMoved = false;
  }
  RefreshCompoundBounds();
  syncedWrites = scene.transformWrites();
}

bool PhysicsWorld::Impl::Stale(const ColliderState& s) const {
  const Collider& c = *s.component;
  return c.object().layer() != s.layer || c.IsDestroyPending() || PendingDestroy(*s.transform);
}

bool PhysicsWorld::Impl::Stale(const ProxyInfo& info) const {
  if (info.collider) return Stale(*info.collider);
  if (!info.body) return false;
  const BodyState& b = *info.body;
  if (b.component->IsDestroyPending() || PendingDestroy(b.object->transform())) return true;
  return std::any_of(b.solids.begin(), b.solids.end(), [this](const ColliderState* s) { return Stale(*s); });
}

// ---------------------------------------------------------------------------------------------
// Poses

void PhysicsWorld::Impl::SyncBodyPose(BodyState& b, bool beforeStep) {
  if (!b.inWorld) return;
  Transform& t = b.object->transform();
  const std::uint64_t sig = t.ChainVersion();
  btRigidBody& rb = *b.rb;
  if (sig == b.sig) {
    // The transform shows an interpolated pose: the step goes on from the simulated one.
    if (beforeStep && b.showing) {
      WriteBack(b, b.cur);
      b.showing = false;
    }
    return;
  }
  const Pose actual = physics_detail::WorldPose(t);
  b.sig = sig;
  if (b.kinematic) {
    b.prev = b.cur = actual;
    b.showing = false;
    rb.setWorldTransform(physics_detail::BodyTransform(actual, b.com));
    world->updateSingleAabb(&rb);
    return;
  }
  if (physics_detail::Near(actual, b.showing ? b.shown : b.cur)) {
    // Written back unchanged (a clamp that did not bite): not a teleport.
    if (beforeStep && b.showing) {
      WriteBack(b, b.cur);
      b.showing = false;
    }
    return;
  }
  // Teleported by game code: continue from there, keeping the velocity.
  b.prev = b.cur = actual;
  b.showing = false;
  const btTransform bt = physics_detail::BodyTransform(actual, b.com);
  rb.setWorldTransform(bt);
  rb.setInterpolationWorldTransform(bt);
  rb.activate(true);
  world->updateSingleAabb(&rb);
}

void PhysicsWorld::Impl::WakeBodiesAround(ColliderState& s) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
      return true;
    }
  } waker;
  // Where it was and where it is now: what rested on it and what it moved into.
  btVector3 lo, hi;
  s.single->getCollisionShape()->getAabb(s.single->getWorldTransform(), lo, hi);
  broadphase->aabbTest(lo, hi, waker);
  if (const btBroadphaseProxy* proxy = s.single->getBroadphaseHandle())
    broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void PhysicsWorld::Impl::SyncColliderPose(ColliderState& s) {
  if (!s.placed) return;
  const Collider& c = *s.component;
  if (!s.single) {
    // A solid of a body: its pose inside the compound, from the transforms below the body.
    BodyState& b = *s.owner;
    if (s.poseValid && s.belowSig == s.relSig) return;
    s.relSig = s.belowSig;
    const Pose rel = physics_detail::PoseInBody(c.transform(), s.center, *b.object);
    if (s.poseValid && rel == s.rel) return;
    s.rel = rel;
    s.poseValid = true;
    if (b.compound && s.childIndex >= 0) {
      b.compound->updateChildTransform(s.childIndex, physics_detail::ToBt(Pose{rel.position - b.com, rel.rotation}),
                                       false);
      b.childrenMoved = true;
    }
    return;
  }
  btCollisionObject& obj = *s.single;
  if (!s.poseValid || s.fullSig != s.poseSig) {
    s.poseSig = s.fullSig;
    s.poseValid = true;
    obj.setWorldTransform(physics_detail::ColliderWorldTransform(c.transform(), s.center));
    // Wake before the bounds update: the broad-phase proxy still holds the old bounds.
    if (!s.owner) {
      if (!s.trigger) WakeBodiesAround(s);
      s.woken = true;  // static and moved: tested against resting bodies in the next step
    }
    world->updateSingleAabb(&obj);
  }
  // A trigger that rides with a body sleeps with it; a static one wakes only when moved.
  int state = ISLAND_SLEEPING;
  if (s.owner) {
    if (s.owner->kinematic || (s.owner->rb && s.owner->rb->isActive())) state = DISABLE_DEACTIVATION;
  } else if (s.woken) {
    state = ACTIVE_TAG;
  }
  if (obj.getActivationState() != state) obj.forceActivationState(state);
}

}  // namespace eng
