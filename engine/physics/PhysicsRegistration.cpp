// Colliders and bodies joining and leaving the world, and changes that need them rebuilt.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyState;
using physics_detail::ColliderState;

void PhysicsWorld::Impl::Add(Collider& c) {
  auto owned = std::make_unique<ColliderState>();
  ColliderState& s = *owned;
  s.component = &c;
  s.transform = &c.object().transform();
  s.world = this;
  s.id = nextId++;
  s.index = colliders.size();
  colliders.push_back(std::move(owned));
  Access::State(c) = &s;
  structureDirty = true;
}

void PhysicsWorld::Impl::Remove(ColliderState& s) {
  Unplace(s);
  s.shape.reset();
  Access::State(*s.component) = nullptr;
  const std::size_t i = s.index;
  if (i + 1 != colliders.size()) {
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
}

void PhysicsWorld::Impl::Add(RigidBody& r) {
  SceneObject& o = r.object();
  if (bodyByObject.count(&o)) {
    r.log().Error("RigidBody on '" + o.name() + "': the object already has a rigid body; this one does nothing");
    return;
  }
  auto owned = std::make_unique<BodyState>();
  BodyState& b = *owned;
  b.component = &r;
  b.world = this;
  b.object = &o;
  b.index = bodies.size();
  b.proxy.body = &b;
  // Its solids are gathered at a later sync, in play (a part taken into a hand joins the
  // runner's body): room for a typical make-up is taken now.
  b.solids.reserve(BodyState::kSolidsAhead);
  bodies.push_back(std::move(owned));
  bodyByObject[&o] = &b;
  Access::State(r) = &b;
  structureDirty = ownersDirty = true;
}

void PhysicsWorld::Impl::Remove(BodyState& b) {
  Detach(b);
  // Its colliders fall back to an outer body or become static at the next sync.
  for (auto& s : colliders) {
    if (s->owner != &b) continue;
    if (s->single) {
      if (s->singleInWorld) world->removeCollisionObject(s->single.get());
      s->single.reset();
      s->singleInWorld = false;
    }
    s->owner = nullptr;
    s->placed = false;
    s->childIndex = -1;
    s->proxy = {};
  }
  b.solids.clear();
  bodyByObject.erase(b.object);
  b.rb.reset();
  b.compound.reset();
  Access::State(*b.component) = nullptr;
  const std::size_t i = b.index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  structureDirty = ownersDirty = true;
}

void PhysicsWorld::Impl::ColliderChanged(ColliderState& s) {
  s.dirty = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::BodyChanged(BodyState& b, bool structural) {
  if (structural) {
    MarkDirty(b);
  } else if (b.rb) {
    ApplySettings(b);
  }
}

// Kept across a load: the object's tree is in another scene now, and what it had in this
// world starts afresh in that scene's, as if it had just gone live there. Either order of a
// body and its colliders holds: a collider handed over first leaves its body to rebuild, and
// a body handed over first leaves its colliders unplaced.
void PhysicsWorld::Impl::HandOver(ColliderState& s) {
  Collider& c = *s.component;
  Remove(s);
  Access::Impl(PhysicsWorld::Of(c.object().scene())).Add(c);
}

void PhysicsWorld::Impl::HandOver(BodyState& b) {
  RigidBody& r = *b.component;
  Remove(b);
  Access::Impl(PhysicsWorld::Of(r.object().scene())).Add(r);
}

}  // namespace eng
