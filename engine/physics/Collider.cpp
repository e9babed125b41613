/*
 * Ties a collider component to its record in the physics world. Enabling registers it there; while
 * state_ is set, parameter changes, disabling and scene moves are passed on to that record's
 * world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace eng {

using physics_detail::Access;

Collider::~Collider() = default;

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

int Collider::layer() const { return object().layer(); }

RigidBody* Collider::attachedBody() const {
  // Starts at the collider's own object, so a live body there wins over one on an ancestor. A body
  // that is not live is passed over and the walk goes on upwards.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    std::vector<RigidBody*> found;
    t->object().GetComponents(found);
    for (RigidBody* b : found)
      if (b->IsLive()) return b;
  }
  return nullptr;
}

void Collider::Fields(FieldVisitor& v) {
  v.Field("_center", center_, kOffsetRange);
  v.Field("_isTrigger", isTrigger_);
}

void Collider::OnEnable() { Access::Impl(PhysicsWorld::Of(object().scene())).Add(*this); }

void Collider::OnDisable() {
  if (state_) state_->world->Remove(*state_);
}

void Collider::OnMovedScene(Scene&) {
  if (state_ && &state_->world->scene != &object().scene()) state_->world->HandOver(*state_);
}

void Collider::ShapeChanged() {
  if (state_) state_->world->ColliderChanged(*state_);
}

}  // namespace eng
