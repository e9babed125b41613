/*
 * Builds and tears down one scene's Bullet world and carries the calls of the public class over to
 * the implementation behind it. Changes to the layer matrix only edit the bit rows and raise dirty
 * flags; the next full sync, before a step or a query, brings Bullet's filters in line. Gravity,
 * by contrast, reaches Bullet at once. PhysicsStage advances the simulation, and RenderStage
 * blends the poses it left.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/math/Finite.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::Access;
using physics_detail::ToBt;

// ---------------------------------------------------------------------------------------------
// The Bullet world

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner), scene(owner.scene()) {
  // The dispatcher and the world keep plain pointers to the parts passed in, so each part is built
  // before its user and must outlive it.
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
  // Both hooks are Bullet globals, shared by all worlds in the process; each new world sets the
  // same function again.
  gCompoundChildShapePairCallback = &physics_detail::ChildPairFilter;
  gCompoundCompoundChildShapePairCallback = &physics_detail::ChildPairFilter;
  rows.fill(kAllLayers);
  // Room for a busy arena's contacts from the start: a crowd of touches mid-level then finds
  // the room it needs instead of growing the lists.
  pairs.reserve(1024);
  active.reserve(1024);
  nextActive.reserve(1024);
  events.reserve(256);
  receivers.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
  // The scene's objects are gone by now and each left this world as it went (one kept across
  // a load, as it moved); whatever is still here forgets this world.
  for (auto& b : bodies) {
    // Taken out of Bullet before bodies.clear() below frees the state that owns the Bullet body.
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

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  if (!Finite(g)) {
    scene_.log().Error("PhysicsWorld: gravity must be finite");
    return;
  }
  impl_->gravity = g;
  impl_->world->setGravity(ToBt(g));
  // Bullet's own setGravity passes over sleeping bodies, so settings are applied again to each
  // body already built.
  for (auto& b : impl_->bodies)
    if (b->rb) impl_->ApplySettings(*b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->LayersCollide(a, b);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    scene_.log().Error("PhysicsWorld: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  // Both rows are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3 and bit
  // 3 of row 5 change together.
  auto set = [&](int row, int col) {
    if (collide)
      impl_->rows[row] |= LayerBit(col);
    else
      impl_->rows[row] &= ~LayerBit(col);
  };
  set(a, b);
  set(b, a);
  // The refiltering waits for the next Sync, so several changes in a row cost one pass.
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
  // Can be less than bodies plus colliders, since a body's solids share its one Bullet object.
  return static_cast<std::size_t>(impl_->world->getNumCollisionObjects());
}

void PhysicsWorld::PhysicsStage(float step) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(step > 0.0f)) return;
  impl_->Step(step);
}

void PhysicsWorld::RenderStage() {
  const Engine* e = scene_.engine();
  // With no engine, an alpha of 1 shows the pose of the last step itself.
  impl_->Render(e ? e->time().physicsAlpha : 1.0f);
}

}  // namespace eng
