#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::PairEntry;
using physics_detail::PendingEvent;
using physics_detail::Pose;
using physics_detail::ProxyInfo;

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

// The body's Bullet frame sits at the centre of mass; the object's frame is shifted from it.
btTransform BodyTransform(const Pose& object, const Vec3& com) {
  return btTransform(ToBt(object.rotation), ToBt(object.position + object.rotation * com));
}
Pose ObjectPose(const btTransform& body, const Vec3& com) {
  const Quat r = glm::normalize(ToQuat(body.getRotation()));
  return {ToVec(body.getOrigin()) - r * com, r};
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  v *= 0x9e3779b97f4a7c15ull;
  v ^= v >> 29;
  return (h ^ v) * 0xbf58476d1ce4e5b9ull + 0x94d049bb133111ebull;
}
std::uint64_t PtrBits(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }


Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Destroyed during this frame, itself or through an ancestor.
bool PendingDestroy(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p->object().IsDestroyPending()) return true;
  return false;
}

bool Near(const Pose& a, const Pose& b) {
  const float dp = glm::length(a.position - b.position);
  const float dq = 1.0f - std::abs(glm::dot(a.rotation, b.rotation));
  return dp <= 1e-5f * (1.0f + glm::length(a.position)) && dq <= 1e-7f;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float kMinSize = 1e-3f;

// A shape dimension from data: a clear error for nonsense, then a usable value.
float Dimension(const Collider& c, const char* what, float value) {
  if (!std::isfinite(value) || value <= 0.0f) {
    Log::Error(c.TypeName() + " on '" + c.name() + "': " + what + " must be a positive number, got " +
               std::to_string(value) + "; using " + std::to_string(kMinSize));
    return kMinSize;
  }
  return value;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Compound children of two bodies, or of a body and a standalone collider: the layer matrix
// decides per collider, not per body.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderState*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderState*>(s1->getUserPointer());
  if (!a || !b || a->world != b->world) return true;
  return a->world->LayersCollide(a->layer, b->layer);
}

}  // namespace

namespace physics_detail {

// Which pairs of Bullet objects are worth a narrow-phase test (see PhysicsWorld.h).
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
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

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------
// Set-up and registration

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner), scene(owner.scene()) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  filter = std::make_unique<physics_detail::PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Only moving objects need fresh bounds each step; we refresh moved static ones ourselves.
  world->setForceUpdateAllAabbs(false);
  world->setGravity(ToBt(gravity));
  placeholder = std::make_unique<btSphereShape>(0.05f);
  gCompoundChildShapePairCallback = &ChildPairFilter;
  gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
  rows.fill(kAllLayers);
}

PhysicsWorld::Impl::~Impl() {
  // The scene's own objects are gone by now; what is still registered was moved to another
  // scene (kept across a load) since the last sync, and goes on in that scene's world.
  for (auto& b : bodies)
    if (&b->object->scene() != &scene) movedBodies.push_back(b.get());
  for (auto& s : colliders)
    if (&s->component->object().scene() != &scene) movedColliders.push_back(s.get());
  if (!movedBodies.empty() || !movedColliders.empty()) HandOverMovedOut();
  for (auto& b : bodies) {
    if (b->inWorld) world->removeRigidBody(b->rb.get());
    Access::State(*b->component) = nullptr;
  }
  for (auto& s : colliders) {
    if (s->singleInWorld) world->removeCollisionObject(s->single.get());
    Access::State(*s->component) = nullptr;
  }
  bodies.clear();
  colliders.clear();
}

void PhysicsWorld::Impl::Add(Collider& c) {
  auto owned = std::make_unique<ColliderState>();
  ColliderState& s = *owned;
  s.component = &c;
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
    Log::Error("RigidBody on '" + o.name() + "': the object already has a rigid body; this one does nothing");
    return;
  }
  auto owned = std::make_unique<BodyState>();
  BodyState& b = *owned;
  b.component = &r;
  b.world = this;
  b.object = &o;
  b.index = bodies.size();
  b.proxy.body = &b;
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

// ---------------------------------------------------------------------------------------------
// Placement: which Bullet object a collider lives in

BodyState* PhysicsWorld::Impl::FindOwner(const SceneObject& o) const {
  if (bodyByObject.empty()) return nullptr;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    auto it = bodyByObject.find(&t->object());
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::MarkDirty(BodyState& b) {
  Detach(b);
  b.dirty = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::Detach(BodyState& b) {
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
  const bool shapeChanged = !s.shape || !(def == s.def) || scale != s.scale;
  const bool roleChanged = !s.placed || owner != s.owner || trigger != s.trigger;
  if (!shapeChanged && !roleChanged && layer == s.layer && center == s.center) return;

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
  if (owner && !trigger) {
    owner->solids.push_back(&s);
    MarkDirty(*owner);
  } else {
    CreateSingle(s);
  }
  s.placed = true;
}

void PhysicsWorld::Impl::BuildShape(ColliderState& s) {
  const Collider& c = *s.component;
  const ShapeDef& d = s.def;
  const Vec3 sc = s.scale;
  constexpr float kPi = std::numbers::pi_v<float>;
  std::unique_ptr<btCollisionShape> shape;
  switch (d.kind) {
    case ShapeDef::Kind::Sphere: {
      const float r = std::max(Dimension(c, "_radius", d.radius) * std::max({std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)}), kMinSize);
      shape = std::make_unique<btSphereShape>(r);
      s.volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeDef::Kind::Capsule: {
      const int axis = static_cast<int>(d.axis);
      const float along = std::abs(sc[axis]);
      const float across = MaxAbs(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      const float r = std::max(Dimension(c, "_radius", d.radius) * across, kMinSize);
      const float h = Dimension(c, "_height", d.height) * along;
      const float cylinder = std::max(h - 2.0f * r, 0.0f);  // btCapsuleShape(r, h) is h + 2r tall
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else shape = std::make_unique<btCapsuleShape>(r, cylinder);
      s.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeDef::Kind::Box: {
      const Vec3 size{Dimension(c, "_size.x", d.size.x), Dimension(c, "_size.y", d.size.y), Dimension(c, "_size.z", d.size.z)};
      const Vec3 half = glm::max(0.5f * size * glm::abs(sc), Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin sits inside the box; keep it small against thin boxes so corners stay square.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      shape = std::move(box);
      s.volume = 8.0f * half.x * half.y * half.z;
      break;
    }
  }
  shape->setUserPointer(&s);
  s.shape = std::move(shape);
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
  const Transform& t = s.component->transform();
  obj->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(s.center))));
  s.single = std::move(obj);
  world->addCollisionObject(s.single.get(), static_cast<int>(LayerBit(s.layer)), static_cast<int>(rows[s.layer]));
  s.singleInWorld = true;
  s.poseValid = false;
}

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

// An object moved to another scene takes its colliders and body to that scene's world.
void PhysicsWorld::Impl::HandOverMovedOut() {
  std::vector<ColliderState*> cs;
  std::vector<BodyState*> bs;
  cs.swap(movedColliders);
  bs.swap(movedBodies);
  for (BodyState* b : bs) {
    RigidBody& r = *b->component;
    Remove(*b);
    Access::Impl(PhysicsWorld::Of(r.object().scene())).Add(r);
  }
  for (ColliderState* s : cs) {
    Collider& c = *s->component;
    Remove(*s);
    Access::Impl(PhysicsWorld::Of(c.object().scene())).Add(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Impl::ApplySettings(BodyState& b) {
  const RigidBody& r = *b.component;
  btRigidBody& rb = *b.rb;
  auto dampingOf = [&](float drag, const char* what) {
    if (!std::isfinite(drag) || drag < 0.0f) {
      Log::Error("RigidBody on '" + b.object->name() + "': " + what + " must be 0 or more, got " + std::to_string(drag));
      return 0.0f;
    }
    return 1.0f - std::exp(-drag);
  };
  rb.setDamping(dampingOf(r.drag(), "drag"), dampingOf(r.angularDrag(), "angular drag"));
  const bool* fp = Access::FreezePosition(r);
  const bool* fr = Access::FreezeRotation(r);
  rb.setLinearFactor(btVector3(fp[0] ? 0.0f : 1.0f, fp[1] ? 0.0f : 1.0f, fp[2] ? 0.0f : 1.0f));
  rb.setAngularFactor(btVector3(fr[0] ? 0.0f : 1.0f, fr[1] ? 0.0f : 1.0f, fr[2] ? 0.0f : 1.0f));
  if (b.kinematic || !r.useGravity()) {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  } else {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity));
  }
  if (!b.kinematic) rb.activate(true);
}

void PhysicsWorld::Impl::Rebuild(BodyState& b) {
  Detach(b);
  b.dirty = false;
  RigidBody& r = *b.component;
  Transform& t = b.object->transform();
  const bool wasKinematic = b.kinematic;
  b.kinematic = r.isKinematic();

  // Keep the simulated pose unless game code has moved the object since we wrote it.
  const std::uint64_t sig = t.ChainVersion();
  Pose pose;
  bool fresh = !b.hasPose || sig != b.sig;
  if (fresh && b.hasPose && !b.kinematic && Near(WorldPose(t), b.showing ? b.shown : b.cur)) fresh = false;
  if (fresh) pose = WorldPose(t);
  else pose = b.cur;

  // Lay out the compound: every solid at its pose relative to the object.
  const Vec3 objectScale = t.lossyScale();
  float volume = 0.0f;
  Vec3 weighted{0.0f};
  for (ColliderState* s : b.solids) {
    // Relative pose through the transforms below the body: scale, rotate, translate per level.
    Vec3 p = s->center;
    Quat q = kIdentity;
    for (const Transform* x = &s->component->transform(); x && &x->object() != b.object; x = x->parent()) {
      p = x->localPosition() + x->localRotation() * (x->localScale() * p);
      q = x->localRotation() * q;
    }
    s->rel = {objectScale * p, glm::normalize(q)};
    s->relSig = s->belowSig;
    s->poseValid = true;
    volume += s->volume;
    weighted += s->volume * s->rel.position;
  }
  b.com = volume > 0.0f ? weighted / volume : Vec3(0.0f);

  float mass = r.mass();
  if (!b.kinematic && (!std::isfinite(mass) || mass <= 0.0f)) {
    Log::Error("RigidBody on '" + b.object->name() + "': _mass must be a positive number, got " + std::to_string(mass) +
               "; using 1");
    mass = 1.0f;
  }
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = placeholder.get();
  std::unique_ptr<btCompoundShape> compound;
  b.group = b.mask = 0;
  if (!b.solids.empty()) {
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    glm::mat3 tensor(0.0f);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      ColliderState& s = *b.solids[i];
      s.childIndex = static_cast<int>(i);
      compound->addChildShape(ToBt(Pose{s.rel.position - b.com, s.rel.rotation}), s.shape.get());
      b.group |= LayerBit(s.layer);
      b.mask |= rows[s.layer];
      if (!b.kinematic) {
        // Each part's inertia about the common centre of mass; Bullet keeps the diagonal.
        const float m = mass * (volume > 0.0f ? s.volume / volume : 1.0f / static_cast<float>(b.solids.size()));
        btVector3 local;
        s.shape->calculateLocalInertia(m, local);
        const glm::mat3 rot = glm::mat3_cast(s.rel.rotation);
        const glm::mat3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        const Vec3 d = s.rel.position - b.com;
        tensor += rot * diag * glm::transpose(rot) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      }
    }
    shape = compound.get();
    const float floor = 1e-6f * mass;
    inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
  } else if (!b.kinematic) {
    inertia = btVector3(0.1f * mass, 0.1f * mass, 0.1f * mass);
  }
  if (b.kinematic) mass = 0.0f;

  const btTransform bodyT = BodyTransform(pose, b.com);
  if (!b.rb) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = bodyT;
    b.rb = std::make_unique<btRigidBody>(ci);
    b.rb->setUserPointer(&b.proxy);
  } else {
    b.rb->setCollisionShape(shape);
  }
  b.compound = std::move(compound);  // the old one is out of Bullet: safe to free now
  btRigidBody& rb = *b.rb;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.setMassProps(mass, inertia);
  rb.updateInertiaTensor();
  rb.setWorldTransform(bodyT);
  rb.setInterpolationWorldTransform(bodyT);
  if (fresh) {
    b.prev = b.cur = pose;
    b.showing = false;
    b.sig = sig;
    b.hasPose = true;
    if (b.kinematic) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  if (b.kinematic != wasKinematic && !b.kinematic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  world->addRigidBody(&rb, static_cast<int>(b.group), static_cast<int>(b.mask));
  b.inWorld = true;
  if (b.kinematic) {
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  ApplySettings(b);
}

void PhysicsWorld::Impl::WriteBack(BodyState& b, const Pose& p) {
  Transform& t = b.object->transform();
  t.SetPositionAndRotation(p.position, p.rotation);
  b.sig = t.ChainVersion();
}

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
  const Pose actual = WorldPose(t);
  b.sig = sig;
  if (b.kinematic) {
    b.prev = b.cur = actual;
    b.showing = false;
    rb.setWorldTransform(BodyTransform(actual, b.com));
    world->updateSingleAabb(&rb);
    return;
  }
  if (Near(actual, b.showing ? b.shown : b.cur)) {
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
  const btTransform bt = BodyTransform(actual, b.com);
  rb.setWorldTransform(bt);
  rb.setInterpolationWorldTransform(bt);
  rb.activate(true);
  world->updateSingleAabb(&rb);
}

// ---------------------------------------------------------------------------------------------
// Collider poses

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
    Vec3 p = s.center;
    Quat q = kIdentity;
    for (const Transform* x = &c.transform(); x && &x->object() != b.object; x = x->parent()) {
      p = x->localPosition() + x->localRotation() * (x->localScale() * p);
      q = x->localRotation() * q;
    }
    const Pose rel{b.object->transform().lossyScale() * p, glm::normalize(q)};
    if (s.poseValid && rel == s.rel) return;
    s.rel = rel;
    s.poseValid = true;
    if (b.compound && s.childIndex >= 0) {
      b.compound->updateChildTransform(s.childIndex, ToBt(Pose{rel.position - b.com, rel.rotation}), false);
      b.childrenMoved = true;
    }
    return;
  }
  btCollisionObject& obj = *s.single;
  if (!s.poseValid || s.fullSig != s.poseSig) {
    s.poseSig = s.fullSig;
    s.poseValid = true;
    const Transform& t = c.transform();
    obj.setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(s.center))));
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

// ---------------------------------------------------------------------------------------------
// The sync before a step or a query

void PhysicsWorld::Impl::Sync(bool beforeStep) {
  if (filtersDirty) RefilterAll();
  // 1. Colliders: owner, role, shape and layer, from the hierarchy as it is now.
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderState& s = *colliders[i];
    Collider& c = *s.component;
    if (&c.object().scene() != &scene) {
      movedColliders.push_back(&s);
      continue;
    }
    const SceneObject* ownerObject = s.owner ? s.owner->object : nullptr;
    std::uint64_t chain = 0x51ed, full = 0x51ed, below = 0x51ed;
    bool passedOwner = false;
    bool doomed = c.IsDestroyPending();
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      const std::uint64_t ptr = PtrBits(t);
      chain = Mix(chain, ptr);
      full = Mix(Mix(full, ptr), t->version());
      doomed |= t->object().IsDestroyPending();
      if (&t->object() == ownerObject) passedOwner = true;
      if (!passedOwner) below = Mix(Mix(below, ptr), t->version());
    }
    if (doomed) {
      // Destroyed during the frame: out of Bullet now, unregistered when the destroy runs.
      Unplace(s);
      continue;
    }
    s.chain = chain;
    s.fullSig = full;
    s.belowSig = below;
    if (!s.placed || s.dirty || ownersDirty || chain != s.placedChain || c.isTrigger() != s.trigger ||
        c.object().layer() != s.layer) {
      Place(s);
    } else if (full != s.scaleSig) {
      s.scaleSig = full;
      if (c.transform().lossyScale() != s.scale) Place(s);
    }
  }
  ownersDirty = false;
  for (auto& b : bodies) {
    if (&b->object->scene() != &scene) movedBodies.push_back(b.get());
    else if (b->inWorld && (b->component->IsDestroyPending() || PendingDestroy(b->object->transform()))) MarkDirty(*b);
  }
  if (!movedColliders.empty() || !movedBodies.empty()) HandOverMovedOut();

  // 2. Bodies whose make-up changed.
  for (auto& b : bodies) {
    if (b->dirty && !b->doomed) {
      b->doomed = b->component->IsDestroyPending() || PendingDestroy(b->object->transform());
      if (b->doomed) Detach(*b);
      else Rebuild(*b);
    }
  }
  structureDirty = false;

  // 3. Body poses, then 4. the colliders' poses that follow from them.
  for (auto& b : bodies) SyncBodyPose(*b, beforeStep);
  for (auto& s : colliders) SyncColliderPose(*s);
  for (auto& b : bodies) {
    if (!b->childrenMoved) continue;
    b->childrenMoved = false;
    b->compound->recalculateLocalAabb();
    b->rb->activate(true);
    if (b->inWorld) world->updateSingleAabb(b->rb.get());
  }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Impl::Step(float step) {
  Sync(true);
  stepping = true;
  world->stepSimulation(step, 0, step);
  stepping = false;
  AfterStep();
  Gather();
  Deliver();
}

void PhysicsWorld::Impl::AfterStep() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    const Pose p = ObjectPose(b.rb->getWorldTransform(), b.com);
    b.prev = b.cur;
    if (p == b.cur && !b.showing) continue;  // asleep or at rest: the transform already shows it
    b.cur = p;
    b.showing = false;
    WriteBack(b, p);
  }
  for (auto& s : colliders) {
    if (!s->woken) continue;
    s->woken = false;
    if (s->single && !s->owner) s->single->forceActivationState(ISLAND_SLEEPING);
  }
}

ColliderState* PhysicsWorld::Impl::Resolve(const ProxyInfo& info, int childIndex) const {
  if (info.collider) return info.collider;
  if (!info.body || !info.body->compound) return nullptr;
  const btCompoundShape& cs = *info.body->compound;
  if (childIndex < 0 || childIndex >= cs.getNumChildShapes()) {
    if (cs.getNumChildShapes() != 1) return nullptr;
    childIndex = 0;
  }
  return static_cast<ColliderState*>(cs.getChildShape(childIndex)->getUserPointer());
}

// Touching pairs from this step's manifolds, against the pairs that touched before: a pair
// begins when a point reaches distance 0 and lasts while Bullet keeps any point for it, so a
// resting contact that jitters around 0 does not begin again and again.
void PhysicsWorld::Impl::Gather() {
  pairs.clear();
  events.clear();
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    auto* p0 = static_cast<const ProxyInfo*>(m->getBody0()->getUserPointer());
    auto* p1 = static_cast<const ProxyInfo*>(m->getBody1()->getUserPointer());
    if (!p0 || !p1) continue;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderState* c0 = Resolve(*p0, pt.m_index0);
      ColliderState* c1 = Resolve(*p1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool aIsBody0 = c0->id < c1->id;
      ColliderState* a = aIsBody0 ? c0 : c1;
      ColliderState* b = aIsBody0 ? c1 : c0;
      const std::uint64_t key = (static_cast<std::uint64_t>(a->id) << 32) | b->id;
      const bool touching = pt.getDistance() <= 0.0f;
      if (!pairs.empty() && pairs.back().key == key && pairs.back().m == m) {
        pairs.back().touching |= touching;
        continue;
      }
      pairs.push_back({key, i, a, b, m, aIsBody0, touching});
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const PairEntry& x, const PairEntry& y) {
    return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
  });
  nextActive.clear();
  for (std::size_t i = 0; i < pairs.size();) {
    std::size_t j = i;
    bool touching = false;
    while (j < pairs.size() && pairs[j].key == pairs[i].key) touching |= pairs[j++].touching;
    const std::uint64_t key = pairs[i].key;
    const bool was = std::binary_search(active.begin(), active.end(), key);
    if (was || touching) nextActive.push_back(key);
    ColliderState& a = *pairs[i].a;
    ColliderState& b = *pairs[i].b;
    if (!was && touching && LayersCollide(a.layer, b.layer)) {
      PendingEvent& e = events.emplace_back();
      e.trigger = a.trigger || b.trigger;
      e.a = a.component;
      e.b = b.component;
      e.bodyA = a.owner ? a.owner->component : nullptr;
      e.bodyB = b.owner ? b.owner->component : nullptr;
      e.layerA = a.layer;
      e.layerB = b.layer;
      for (std::size_t k = i; k < j && e.pointCount < Contact::kMaxPoints; ++k) {
        const PairEntry& pe = pairs[k];
        const btPersistentManifold& m = *pe.m;
        auto* p0 = static_cast<const ProxyInfo*>(m.getBody0()->getUserPointer());
        auto* p1 = static_cast<const ProxyInfo*>(m.getBody1()->getUserPointer());
        for (int q = 0; q < m.getNumContacts() && e.pointCount < Contact::kMaxPoints; ++q) {
          const btManifoldPoint& pt = m.getContactPoint(q);
          ColliderState* c0 = Resolve(*p0, pt.m_index0);
          ColliderState* c1 = Resolve(*p1, pt.m_index1);
          if (!((c0 == &a && c1 == &b) || (c0 == &b && c1 == &a))) continue;
          auto& out = e.points[static_cast<std::size_t>(e.pointCount++)];
          const bool aFirst = c0 == &a;
          out.onA = ToVec(aFirst ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
          out.onB = ToVec(aFirst ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
          out.normal = aFirst ? ToVec(pt.m_normalWorldOnB) : -ToVec(pt.m_normalWorldOnB);
          out.distance = pt.getDistance();
        }
      }
    }
    i = j;
  }
  active.swap(nextActive);
}

namespace {
bool InPlay(const Collider& c) { return c.IsLive() && !c.IsDestroyPending() && !PendingDestroy(c.transform()); }
}  // namespace

void PhysicsWorld::Impl::Deliver() {
  // Callbacks may add, remove, move or destroy anything: events hold weak references only.
  for (std::size_t i = 0; i < events.size(); ++i) {
    DeliverSide(events[i], true);
    DeliverSide(events[i], false);
  }
  events.clear();
}

void PhysicsWorld::Impl::DeliverSide(const PendingEvent& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  if (!self || !other || !InPlay(*self) || !InPlay(*other)) return;
  RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).Get();

  receivers.clear();
  auto collect = [&](SceneObject& o) {
    for (auto& comp : o.components())
      if (auto* beh = dynamic_cast<Behaviour*>(comp.get()); beh && beh->IsLive()) receivers.emplace_back(beh);
  };
  collect(self->object());
  if (selfBody && &selfBody->object() != &self->object()) collect(selfBody->object());
  if (receivers.empty()) return;

  Contact contact;
  if (!e.trigger) {
    contact.collider = self;
    contact.other = other;
    contact.otherObject = &other->object();
    contact.otherLayer = sideA ? e.layerB : e.layerA;
    contact.otherBody = sideA ? e.bodyB : e.bodyA;
    contact.pointCount = e.pointCount;
    for (int k = 0; k < e.pointCount; ++k) {
      const auto& p = e.points[static_cast<std::size_t>(k)];
      auto& out = contact.points[static_cast<std::size_t>(k)];
      out.point = sideA ? p.onB : p.onA;
      out.normal = sideA ? p.normal : -p.normal;
      out.separation = p.distance;
    }
  }
  for (auto& ref : receivers) {
    Behaviour* beh = ref.Get();
    if (!beh || !beh->IsLive()) continue;
    Collider* s = (sideA ? e.a : e.b).Get();
    Collider* o = (sideA ? e.b : e.a).Get();
    if (!s || !o || !InPlay(*s) || !InPlay(*o)) break;  // an earlier callback took one of them away
    if (e.trigger) Engine::Guard(*beh, "OnTriggerEnter", [&] { beh->OnTriggerEnter(*o); });
    else Engine::Guard(*beh, "OnContact", [&] { beh->OnContact(contact); });
  }
}

// ---------------------------------------------------------------------------------------------
// Rendering and queries

void PhysicsWorld::Impl::Render(float alpha) {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.inWorld || b.kinematic || !b.hasPose || !b.component->interpolate()) continue;
    Transform& t = b.object->transform();
    if (t.ChainVersion() != b.sig) continue;  // game code moved it: the next step takes that pose
    const Pose p{Lerp(b.prev.position, b.cur.position, alpha), glm::normalize(Slerp(b.prev.rotation, b.cur.rotation, alpha))};
    if (p == (b.showing ? b.shown : b.cur)) continue;
    WriteBack(b, p);
    b.shown = p;
    b.showing = true;
  }
}

namespace {
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {
    // The default sub-simplex cast stops a few millimetres short of round shapes.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
    if (!info) return false;
    return includeTriggers || !info->collider || !info->collider->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* info = static_cast<const ProxyInfo*>(r.m_collisionObject->getUserPointer());
    ColliderState* c = nullptr;
    if (info) {
      if (info->collider) {
        c = info->collider;
      } else if (info->body && info->body->compound) {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btCompoundShape& cs = *info->body->compound;
        if (child >= 0 && child < cs.getNumChildShapes())
          c = static_cast<ColliderState*>(cs.getChildShape(child)->getUserPointer());
      }
    }
    if (!c || (LayerBit(c->layer) & layerMask) == 0 || (c->trigger && !includeTriggers)) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  std::uint32_t layerMask;
  bool includeTriggers;
  ColliderState* hit = nullptr;
};
}  // namespace

bool PhysicsWorld::Impl::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
                                 bool includeTriggers) {
  out = RaycastHit{};
  const float len = glm::length(ray.direction);
  if (!Finite(ray.origin) || !Finite(ray.direction) || len < 1e-6f) {
    Log::Error("Raycast: the ray needs a finite origin and a non-zero direction");
    return false;
  }
  if (std::isnan(maxDistance) || maxDistance <= 0.0f || layerMask == 0) return false;
  const float reach = std::min(maxDistance, 1e6f);  // "no limit" still needs an end point
  Sync(false);
  // Dynamic bodies' broad-phase bounds lag their last step; a query wants them exact.
  for (auto& b : bodies)
    if (b->inWorld && !b->kinematic && b->rb->isActive()) world->updateSingleAabb(b->rb.get());
  const Vec3 dir = ray.direction / len;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * reach);
  RayCallback cb(from, to, layerMask, includeTriggers);
  world->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  Collider& c = *cb.hit->component;
  out.collider = &c;
  out.object = &c.object();
  out.body = cb.hit->owner ? cb.hit->owner->component : nullptr;
  out.point = ToVec(cb.m_hitPointWorld);
  const Vec3 n = ToVec(cb.m_hitNormalWorld);
  out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
  out.distance = cb.m_closestHitFraction * reach;
  return true;
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  if (!Finite(g)) {
    Log::Error("PhysicsWorld: gravity must be finite");
    return;
  }
  impl_->gravity = g;
  impl_->world->setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->rb) impl_->ApplySettings(*b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->LayersCollide(a, b);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("PhysicsWorld: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  auto set = [&](int row, int col) {
    if (collide) impl_->rows[row] |= LayerBit(col);
    else impl_->rows[row] &= ~LayerBit(col);
  };
  set(a, b);
  set(b, a);
  impl_->filtersDirty = impl_->structureDirty = true;
}

void PhysicsWorld::ResetLayerMatrix() {
  impl_->rows.fill(kAllLayers);
  impl_->filtersDirty = impl_->structureDirty = true;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->rows[layer] : 0u;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
                           bool includeTriggers) {
  return impl_->Raycast(ray, maxDistance, layerMask, out, includeTriggers);
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::bulletObjectCount() const {
  return static_cast<std::size_t>(impl_->world->getNumCollisionObjects());
}

void PhysicsWorld::PhysicsStage(float step) {
  if (!(step > 0.0f)) return;
  impl_->Step(step);
}

void PhysicsWorld::RenderStage() {
  const Engine* e = Engine::Current();
  impl_->Render(e ? e->time().physicsAlpha : 1.0f);
}

bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out, bool includeTriggers) {
  out = RaycastHit{};
  bool found = false;
  for (Scene* s : Engine::Get().loadedScenes()) {
    PhysicsWorld* w = s->FindModule<PhysicsWorld>();
    RaycastHit hit;
    if (!w || !w->Raycast(ray, maxDistance, layerMask, hit, includeTriggers)) continue;
    if (!found || hit.distance < out.distance) out = hit;
    found = true;
  }
  return found;
}

}  // namespace eng
