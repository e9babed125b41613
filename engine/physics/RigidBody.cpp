/*
 * Keeps a rigid body's settings and lets game code push it and read its motion. The component
 * holds the values; the state it is given on joining a world holds the Bullet body, and without
 * that state setters only store, pushes do nothing and velocities read as zero. Calls that need
 * the Bullet body first have waiting changes built, so a push straight after SetMass acts on the
 * rebuilt body.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyState;
using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {

// The Bullet body, built first if its make-up is waiting for the next sync; nullptr while
// the component is not live.
btRigidBody* Ready(BodyState* s) {
  if (!s) return nullptr;
  s->world->EnsureReady();
  return s->rb.get();
}
// Only dynamic bodies take pushes and velocities.
btRigidBody* Dynamic(BodyState* s) {
  btRigidBody* rb = Ready(s);
  return rb && !s->kinematic ? rb : nullptr;
}
}  // namespace

RigidBody::~RigidBody() = default;

void RigidBody::SettingsChanged(bool structural) {
  // A structural change marks the body for rebuilding at the next sync; any other is applied at
  // once to the Bullet body, if there is one.
  if (state_) state_->world->BodyChanged(*state_, structural);
}

void RigidBody::SetMass(float mass) {
  mass_ = mass;
  SettingsChanged(true);
}
void RigidBody::SetKinematic(bool kinematic) {
  // An unchanged value must not cost a rebuild.
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  SettingsChanged(true);
}
void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  SettingsChanged(false);
}
void RigidBody::SetDrag(float drag) {
  drag_ = drag;
  SettingsChanged(false);
}
void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  SettingsChanged(false);
}
void RigidBody::SetFriction(float friction) {
  friction_ = friction;
  SettingsChanged(false);
}

std::uint8_t RigidBody::freeze() const {
  std::uint8_t f = 0;
  for (int i = 0; i < 3; ++i) {
    // Relies on the X, Y and Z flags being consecutive bits: i = 2 shifts the X flag to the Z one.
    if (freezePosition_[i]) f |= static_cast<std::uint8_t>(kFreezePositionX << i);
    if (freezeRotation_[i]) f |= static_cast<std::uint8_t>(kFreezeRotationX << i);
  }
  return f;
}
void RigidBody::SetFreeze(std::uint8_t flags) {
  for (int i = 0; i < 3; ++i) {
    freezePosition_[i] = (flags & (kFreezePositionX << i)) != 0;
    freezeRotation_[i] = (flags & (kFreezeRotationX << i)) != 0;
  }
  SettingsChanged(false);
}

void RigidBody::SetInterpolate(bool on) { interpolate_ = on; }

Vec3 RigidBody::velocity() const {
  btRigidBody* rb = Ready(state_);
  return rb ? ToVec(rb->getLinearVelocity()) : Vec3(0.0f);
}
void RigidBody::SetVelocity(const Vec3& v) {
  if (btRigidBody* rb = Dynamic(state_)) {
    rb->activate(true);
    rb->setLinearVelocity(ToBt(v));
  }
}
Vec3 RigidBody::angularVelocity() const {
  btRigidBody* rb = Ready(state_);
  return rb ? ToVec(rb->getAngularVelocity()) : Vec3(0.0f);
}
void RigidBody::SetAngularVelocity(const Vec3& w) {
  if (btRigidBody* rb = Dynamic(state_)) {
    rb->activate(true);
    rb->setAngularVelocity(ToBt(w));
  }
}

void RigidBody::AddForce(const Vec3& force, PushMode mode) {
  btRigidBody* rb = Dynamic(state_);
  if (!rb) return;
  rb->activate(true);  // a sleeping body would drop it
  // A force acts over the next step; an impulse changes the velocity right away.
  if (mode == PushMode::Force)
    rb->applyCentralForce(ToBt(force));
  else
    rb->applyCentralImpulse(ToBt(force));
}

void RigidBody::AddForceAt(const Vec3& force, const Vec3& worldPoint, PushMode mode) {
  btRigidBody* rb = Dynamic(state_);
  if (!rb) return;
  rb->activate(true);
  // Bullet takes the point as an offset from the centre of mass: a point at x = 5 on a body
  // centred at x = 3 gives an arm of 2.
  const btVector3 arm = ToBt(worldPoint) - rb->getCenterOfMassPosition();
  if (mode == PushMode::Force)
    rb->applyForce(ToBt(force), arm);
  else
    rb->applyImpulse(ToBt(force), arm);
}

void RigidBody::AddTorque(const Vec3& torque, PushMode mode) {
  btRigidBody* rb = Dynamic(state_);
  if (!rb) return;
  rb->activate(true);
  if (mode == PushMode::Force)
    rb->applyTorque(ToBt(torque));
  else
    rb->applyTorqueImpulse(ToBt(torque));
}

void RigidBody::AddExplosion(const Explosion& e) {
  btRigidBody* rb = Dynamic(state_);
  if (!rb) return;
  const Vec3 com = ToVec(rb->getCenterOfMassPosition());
  const float distance = glm::length(com - e.center);
  // A radius of zero or less means no limit and full strength at any distance.
  if (e.radius > 0.0f && distance > e.radius) return;
  // Linear: radius 10 and distance 4 leave 0.6 of the force, and the edge leaves none.
  const float falloff = e.radius > 0.0f ? 1.0f - distance / e.radius : 1.0f;
  // With a positive modifier the lowered centre only tilts the push upwards; the falloff above
  // still uses the true one.
  const Vec3 away = com - (e.center - kUp * e.upwardModifier);
  const float len = glm::length(away);
  const Vec3 dir = len > 1e-6f ? away / len : kUp;  // at the very centre: straight up
  AddForce(dir * (e.force * falloff), e.mode);
}

Vec3 RigidBody::position() const {
  // The simulated pose, since the transform may be showing an interpolated one between steps.
  if (state_ && state_->hasPose && !state_->kinematic) return state_->cur.position;
  return transform().position();
}
Quat RigidBody::rotation() const {
  if (state_ && state_->hasPose && !state_->kinematic) return state_->cur.rotation;
  return transform().rotation();
}
Vec3 RigidBody::worldCenterOfMass() const {
  btRigidBody* rb = Ready(state_);
  return rb ? ToVec(rb->getCenterOfMassPosition()) : transform().position();
}
bool RigidBody::IsSleeping() const {
  btRigidBody* rb = Ready(state_);
  // A kinematic body counts as awake whatever Bullet's state says.
  return rb && !state_->kinematic && rb->getActivationState() == ISLAND_SLEEPING;
}
void RigidBody::WakeUp() {
  if (btRigidBody* rb = Dynamic(state_)) rb->activate(true);
}

void RigidBody::Fields(FieldVisitor& v) {
  v.Field("_mass", mass_, {0.001, 1e6});
  v.Field("_kinematic", kinematic_);
  v.Field("_useGravity", useGravity_);
  v.Field("_drag", drag_, {0.0, 1000.0});
  v.Field("_angularDrag", angularDrag_, {0.0, 1000.0});
  v.Field("_friction", friction_, FieldRange{0.0, 10.0});
  v.Field("_freezePositionX", freezePosition_[0]);
  v.Field("_freezePositionY", freezePosition_[1]);
  v.Field("_freezePositionZ", freezePosition_[2]);
  v.Field("_freezeRotationX", freezeRotation_[0]);
  v.Field("_freezeRotationY", freezeRotation_[1]);
  v.Field("_freezeRotationZ", freezeRotation_[2]);
  v.Field("_interpolate", interpolate_);
}

// If the object already has a body, Add logs an error and gives this one no state, so its pushes
// and velocity calls do nothing.
void RigidBody::OnEnable() { Access::Impl(PhysicsWorld::Of(object().scene())).Add(*this); }

void RigidBody::OnDisable() {
  if (state_) state_->world->Remove(*state_);
}

void RigidBody::OnMovedScene(Scene&) {
  // A body already registered with the new scene's world is left alone; handing it over would
  // throw its state away and start afresh.
  if (state_ && &state_->world->scene != &object().scene()) state_->world->HandOver(*state_);
}

}  // namespace eng
