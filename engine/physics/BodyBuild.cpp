// A rigid body's Bullet make-up: its compound of solids, its mass and inertia, its settings.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Logger.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Poses.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::MassProps;
using physics_detail::Pose;
using physics_detail::ToBt;

// Needs `b.rb` and `b.kinematic` already set; Apply calls this last. Out-of-range values are
// logged and replaced, so neither a NaN nor a negative reaches Bullet.
void PhysicsWorld::Impl::ApplySettings(BodyState& b) {
  const RigidBody& r = *b.component;
  btRigidBody& rb = *b.rb;
  auto dampingOf = [&](float drag, const char* what) {
    if (!std::isfinite(drag) || drag < 0.0f) {
      b.object->scene().log().Error("RigidBody on '" + b.object->name() + "': " + what + " must be 0 or more, got " +
                                    std::to_string(drag));
      return 0.0f;
    }
    // Bullet scales velocity by (1 - damping)^dt, so this gives a decay of exp(-drag * dt)
    // whatever the step length. Drag 1 becomes damping 0.632, leaving about 37% of the speed after
    // one second.
    return 1.0f - std::exp(-drag);
  };
  rb.setDamping(dampingOf(r.drag(), "drag"), dampingOf(r.angularDrag(), "angular drag"));
  const float friction = r.friction();
  if (!std::isfinite(friction) || friction < 0.0f)
    b.object->scene().log().Error("RigidBody on '" + b.object->name() + "': friction must be 0 or more, got " +
                                  std::to_string(friction));
  rb.setFriction(std::isfinite(friction) && friction >= 0.0f ? friction : 0.5f);
  const bool* fp = Access::FreezePosition(r);
  const bool* fr = Access::FreezeRotation(r);
  // A factor of 0 cancels motion along that world axis, 1 leaves it free.
  rb.setLinearFactor(btVector3(fp[0] ? 0.0f : 1.0f, fp[1] ? 0.0f : 1.0f, fp[2] ? 0.0f : 1.0f));
  rb.setAngularFactor(btVector3(fr[0] ? 0.0f : 1.0f, fr[1] ? 0.0f : 1.0f, fr[2] ? 0.0f : 1.0f));
  if (b.kinematic || !r.useGravity()) {
    // The flag stops the Bullet world from putting its own gravity back on this body; the zero
    // clears what it already had.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  } else {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity));
  }
  // A sleeping body would not respond to new gravity or damping until something else woke it.
  if (!b.kinematic) rb.activate(true);
}

// The order matters: the old kinematic state is read before it is overwritten, and LayOut fills in
// the volume, relative poses and centre of mass that Inertia and Apply then use.
void PhysicsWorld::Impl::Rebuild(BodyState& b) {
  Detach(b);
  b.dirty = false;
  const bool wasKinematic = b.kinematic;
  b.kinematic = b.component->isKinematic();
  float volume = 0.0f;
  std::unique_ptr<btCompoundShape> compound = LayOut(b, volume);
  const MassProps props = Inertia(b, volume);
  Apply(b, std::move(compound), props, wasKinematic);
}

// Every solid at its pose relative to the object, the centre of mass where their volumes
// put it, and the compound that holds them around it.
std::unique_ptr<btCompoundShape> PhysicsWorld::Impl::LayOut(BodyState& b, float& volume) {
  volume = 0.0f;
  Vec3 weighted{0.0f};
  for (ColliderState* s : b.solids) {
    s->rel = physics_detail::PoseInBody(s->component->transform(), s->center, *b.object);
    s->relSig = s->belowSig;
    s->poseValid = true;
    volume += s->volume;
    weighted += s->volume * s->rel.position;
  }
  // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 12 / 4 = 3. With no volume it falls
  // back to the object's origin.
  b.com = volume > 0.0f ? weighted / volume : Vec3(0.0f);
  // Both are gathered by OR below, so they start empty; a body without solids keeps 0 and collides
  // with nothing.
  b.group = b.mask = 0;
  if (b.solids.empty()) return nullptr;
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    ColliderState& s = *b.solids[i];
    s.childIndex = static_cast<int>(i);
    // Bullet takes a body's origin as its centre of mass, hence the shift by `com`. The compound
    // holds only a raw pointer, so the collider's shape must outlive it.
    compound->addChildShape(ToBt(Pose{s.rel.position - b.com, s.rel.rotation}), s.shape.get());
    b.group |= LayerBit(s.layer);
    b.mask |= rows[s.layer];
  }
  return compound;
}

// The body's mass shared out by volume, and each part's inertia about the common centre of
// mass; Bullet keeps the diagonal. Kinematic bodies have no mass; with solids they keep the
// inertia floor, which the solver weighs in contacts against them.
MassProps PhysicsWorld::Impl::Inertia(const BodyState& b, float volume) const {
  float mass = b.component->mass();
  if (!b.kinematic && (!std::isfinite(mass) || mass <= 0.0f)) {
    b.object->scene().log().Error("RigidBody on '" + b.object->name() + "': _mass must be a positive number, got " +
                                  std::to_string(mass) + "; using 1");
    mass = 1.0f;
  }
  MassProps props;
  props.mass = b.kinematic ? 0.0f : mass;
  if (b.solids.empty()) {
    // Without solids there is no shape to derive inertia from; a nonzero value lets the body still
    // turn under torque.
    if (!b.kinematic) props.inertia = btVector3(0.1f * mass, 0.1f * mass, 0.1f * mass);
    return props;
  }
  glm::mat3 tensor(0.0f);
  if (!b.kinematic) {
    for (const ColliderState* s : b.solids) {
      // Mass 8 over volumes 1 and 3 gives 2 and 6. Equal shares avoid dividing by zero when no
      // solid has volume.
      const float m = mass * (volume > 0.0f ? s->volume / volume : 1.0f / static_cast<float>(b.solids.size()));
      btVector3 local;
      s->shape->calculateLocalInertia(m, local);
      const glm::mat3 rot = glm::mat3_cast(s->rel.rotation);
      const glm::mat3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      const Vec3 d = s->rel.position - b.com;
      // Turns the part's inertia into body axes, then adds the parallel axis term: mass 2 at d =
      // (3, 0, 0) adds 0 about x and 18 about y and z.
      tensor += rot * diag * glm::transpose(rot) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
  }
  // Bullet reads a zero inertia component as infinite, which would lock rotation about that axis.
  const float floor = 1e-6f * mass;
  props.inertia =
      btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
  return props;
}

// The Bullet body takes the new shape and mass and goes back into the world, where the
// simulation left it unless game code has moved the object since we wrote it.
void PhysicsWorld::Impl::Apply(BodyState& b, std::unique_ptr<btCompoundShape> compound, const MassProps& props,
                               bool wasKinematic) {
  Transform& t = b.object->transform();
  const std::uint64_t sig = t.ChainVersion();
  bool fresh = !b.hasPose || sig != b.sig;
  // The version can change while the pose still matches what was last shown or simulated. That is
  // no real move, so the body keeps its simulated pose rather than snapping to the shown one.
  if (fresh && b.hasPose && !b.kinematic &&
      physics_detail::Near(physics_detail::WorldPose(t), b.showing ? b.shown : b.cur))
    fresh = false;
  const Pose pose = fresh ? physics_detail::WorldPose(t) : b.cur;

  btCollisionShape* shape = compound ? static_cast<btCollisionShape*>(compound.get()) : placeholder.get();
  const btTransform bodyT = physics_detail::BodyTransform(pose, b.com);
  if (!b.rb) {
    btRigidBody::btRigidBodyConstructionInfo ci(props.mass, nullptr, shape, props.inertia);
    ci.m_startWorldTransform = bodyT;
    b.rb = std::make_unique<btRigidBody>(ci);
    b.rb->setUserPointer(&b.proxy);
  } else {
    // Reusing the body keeps its velocities across a rebuild.
    b.rb->setCollisionShape(shape);
  }
  b.compound = std::move(compound);  // the old one is out of Bullet: safe to free now
  btRigidBody& rb = *b.rb;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.setMassProps(props.mass, props.inertia);
  rb.updateInertiaTensor();
  rb.setWorldTransform(bodyT);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
  // keeping them equal stops a jump from reading as speed.
  rb.setInterpolationWorldTransform(bodyT);
  if (fresh) {
    // Equal previous and current poses leave nothing to blend across the jump.
    b.prev = b.cur = pose;
    b.showing = false;
    b.sig = sig;
    b.hasPose = true;
    if (b.kinematic) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  // A body that has just become dynamic starts from rest.
  if (b.kinematic != wasKinematic && !b.kinematic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  // Bullet stores group and mask at insertion, so changed layers take effect only by adding the
  // body again.
  world->addRigidBody(&rb, static_cast<int>(b.group), static_cast<int>(b.mask));
  b.inWorld = true;
  if (b.kinematic) {
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, because plain setActivationState won't leave DISABLE_DEACTIVATION, which a formerly
    // kinematic body still has.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  // Must follow addRigidBody, which may assign world gravity, and setMassProps, since setGravity
  // multiplies by the mass.
  ApplySettings(b);
}

}  // namespace eng
