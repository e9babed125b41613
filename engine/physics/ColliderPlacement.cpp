// Which Bullet object a collider lives in: a child of its body's compound, or a standalone
// object of its own (triggers and static solids).
#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Poses.h"

namespace eng {

using physics_detail::BodyState;
using physics_detail::ColliderState;

// Walks from the object itself up through its parents, so the nearest registered body wins. Null
// makes a solid static.
BodyState* PhysicsWorld::Impl::FindOwner(const SceneObject& o) const {
  if (bodyByObject.empty()) return nullptr;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    auto it = bodyByObject.find(&t->object());
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

// The body leaves the world at once, but its new compound waits for Rebuild, which clears dirty
// and adds it back through Apply.
void PhysicsWorld::Impl::MarkDirty(BodyState& b) {
  Detach(b);
  b.dirty = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::Detach(BodyState& b) {
  // The flag makes a second call do nothing, so a body can be marked dirty many times before one
  // rebuild.
  if (b.inWorld) {
    world->removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
}

void PhysicsWorld::Impl::Unplace(ColliderState& s) {
  if (!s.placed) return;
  if (s.single) {
    if (s.singleInWorld) world->removeCollisionObject(s.single.get());
    s.single.reset();
    s.singleInWorld = false;
  } else if (s.owner) {
    BodyState& b = *s.owner;
    b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &s), b.solids.end());
    MarkDirty(b);  // out of Bullet before its compound loses a child
  }
  s.placed = false;
  s.childIndex = -1;
  s.owner = nullptr;
  s.proxy = {};
}

void PhysicsWorld::Impl::Place(ColliderState& s) {
  Collider& c = *s.component;
  BodyState* owner = FindOwner(c.object());
  const bool trigger = c.isTrigger();
  const int layer = c.object().layer();
  const ShapeDef def = c.shapeDef();
  const Vec3 scale = c.transform().lossyScale();
  const Vec3 center = c.center();
  s.placedChain = s.chain;
  s.scaleSig = s.fullSig;
  s.dirty = false;
  // A new layer or center alone places the collider again with the Bullet shape it has; only a new
  // definition or scale builds another.
  const bool shapeChanged = !s.shape || !(def == s.def) || scale != s.scale;
  const bool roleChanged = !s.placed || owner != s.owner || trigger != s.trigger;
  if (!shapeChanged && !roleChanged && layer == s.layer && center == s.center) return;

  // This comes before the fields change because it needs the old owner, and before BuildShape
  // because replacing s.shape frees the old shape, which Bullet must no longer hold.
  Unplace(s);
  s.owner = owner;
  s.trigger = trigger;
  s.layer = layer;
  s.center = center;
  if (shapeChanged) {
    s.def = def;
    s.scale = scale;
    BuildShape(s);
  }
  s.poseValid = false;
  // A solid under a body becomes a child of its compound. A trigger stands alone even under a
  // body, and so does a solid without one.
  if (owner && !trigger) {
    owner->solids.push_back(&s);
    MarkDirty(*owner);
  } else {
    CreateSingle(s);
  }
  s.placed = true;
}

void PhysicsWorld::Impl::CreateSingle(ColliderState& s) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  s.proxy.body = s.trigger ? s.owner : nullptr;
  s.proxy.collider = &s;
  obj->setUserPointer(&s.proxy);
  obj->setWorldTransform(physics_detail::ColliderWorldTransform(s.component->transform(), s.center));
  s.single = std::move(obj);
  world->addCollisionObject(s.single.get(), static_cast<int>(LayerBit(s.layer)), static_cast<int>(rows[s.layer]));
  s.singleInWorld = true;
  s.poseValid = false;
}

// Bullet takes an object's group and mask when it is added, so new layer rows need a removal and
// another add. Bodies get theirs from LayOut when they are rebuilt.
void PhysicsWorld::Impl::RefilterAll() {
  filtersDirty = false;
  for (auto& b : bodies) MarkDirty(*b);
  for (auto& s : colliders) {
    if (!s->singleInWorld) continue;
    world->removeCollisionObject(s->single.get());
    world->addCollisionObject(s->single.get(), static_cast<int>(LayerBit(s->layer)), static_cast<int>(rows[s->layer]));
    s->poseValid = false;
  }
}

}  // namespace eng
