#pragma once
// The Bullet side of the physics world. Only engine/physics includes this header.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

class Behaviour;

namespace physics_detail {

struct BodyState;
struct ColliderState;

// Destroyed during this frame, itself or through an ancestor: out of Bullet from now on.
inline bool PendingDestroy(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p->object().IsDestroyPending()) return true;
  return false;
}

// What a collider's transform chain looks like now, folded into numbers to compare.
struct ChainSignature {
  std::uint64_t chain = 0;  // the ancestors themselves (re-parenting)
  std::uint64_t full = 0;   // ancestors and their poses
  std::uint64_t below = 0;  // poses below the owner's object
  bool doomed = false;      // it or an ancestor is destroyed during this frame
};

// What a Bullet collision object stands for (its user pointer).
struct ProxyInfo {
  BodyState* body = nullptr;          // a body's compound, or the body a trigger rides with
  ColliderState* collider = nullptr;  // a standalone collider (trigger or static solid)
};

// A body's shape and mass as laid out from its solids.
struct MassProps {
  float mass = 0.0f;
  btVector3 inertia{0, 0, 0};
};

struct ColliderState {
  Collider* component = nullptr;
  const Transform* transform = nullptr;  // the component's, kept at hand for the sync's walks
  PhysicsWorld::Impl* world = nullptr;
  std::size_t index = 0;  // in Impl::colliders
  std::uint32_t id = 0;   // fresh on every registration: pair keys of an old life never match

  // Where it is placed now.
  bool placed = false;
  bool dirty = true;           // a parameter changed: place again
  BodyState* owner = nullptr;  // solids: the body whose compound holds it; triggers: the body it rides with
  bool trigger = false;
  int layer = 0;
  ShapeDef def;
  Vec3 scale{1.0f};
  Vec3 center{0.0f};
  std::unique_ptr<btCollisionShape> shape;  // user pointer: this state
  float volume = 0.0f;
  int childIndex = -1;                        // in the owner's compound
  std::unique_ptr<btCollisionObject> single;  // triggers and static solids
  bool singleInWorld = false;
  bool woken = false;  // a static collider moved: active for one step so resting bodies notice
  ProxyInfo proxy;

  // Transform chain signatures: this sync, and when last acted on.
  std::uint64_t chain = 0;     // the ancestors themselves (re-parenting)
  std::uint64_t fullSig = 0;   // ancestors and their poses
  std::uint64_t belowSig = 0;  // poses below the owner's object
  std::uint64_t placedChain = 0, scaleSig = 0, poseSig = 0, relSig = 0;
  bool poseValid = false;
  Pose rel;  // solids: pose in the owner's object frame (owner's scale applied), before the centre-of-mass shift
};

struct BodyState {
  RigidBody* component = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  std::size_t index = 0;
  SceneObject* object = nullptr;

  std::unique_ptr<btRigidBody> rb;  // user pointer: &proxy
  std::unique_ptr<btCompoundShape> compound;
  static constexpr std::size_t kSolidsAhead = 8;
  std::vector<ColliderState*> solids;  // in compound order
  ProxyInfo proxy;
  bool dirty = true;  // make-up changed: rebuild and add again
  bool inWorld = false;
  bool doomed = false;  // destroyed during the frame: kept out of Bullet until the destroy runs
  bool kinematic = false;
  bool childrenMoved = false;
  bool chainMoved = false;  // a query's sync saw one of its colliders' chains change
  std::uint32_t group = 0, mask = 0;
  Vec3 com{0.0f};  // centre of mass in the object's frame (world units, object rotation)

  // Poses of the object, for interpolation and to tell our own writes from game code's.
  std::uint64_t sig = 0;  // transform chain signature after we last wrote or read it
  bool hasPose = false;
  Pose prev, cur;        // simulated, previous and latest step
  Pose shown;            // what RenderStage wrote
  bool showing = false;  // the transform shows `shown`, not `cur`
};

struct ContactPointPair {
  Vec3 onA{0.0f}, onB{0.0f};
  Vec3 normal{0.0f};  // from B towards A
  float distance = 0.0f;
};

struct PendingEvent {
  bool trigger = false;
  Ref<Collider> a, b;
  Ref<RigidBody> bodyA, bodyB;
  int layerA = 0, layerB = 0;
  int pointCount = 0;
  std::array<ContactPointPair, Contact::kMaxPoints> points{};
};

struct PairEntry {
  std::uint64_t key;
  int manifold;      // index in the dispatcher, for a stable order
  ColliderState* a;  // lower id
  ColliderState* b;
  const btPersistentManifold* m;
  bool aIsBody0;
  bool touching;
};

class PairFilter;

// Private access for the physics classes to each other's state.
struct Access {
  static ColliderState*& State(Collider& c) { return c.state_; }
  static BodyState*& State(RigidBody& b) { return b.state_; }
  static PhysicsWorld::Impl& Impl(PhysicsWorld& w) { return *w.impl_; }
  static const bool* FreezePosition(const RigidBody& b) { return b.freezePosition_; }
  static const bool* FreezeRotation(const RigidBody& b) { return b.freezeRotation_; }
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // Registration, from the components' enable and disable hooks.
  void Add(Collider& c);
  void Remove(physics_detail::ColliderState& s);
  void Add(RigidBody& b);
  void Remove(physics_detail::BodyState& b);
  void ColliderChanged(physics_detail::ColliderState& s);
  void BodyChanged(physics_detail::BodyState& b, bool structural);
  // From the components' OnMovedScene: to the world of the scene their object went to.
  void HandOver(physics_detail::ColliderState& s);
  void HandOver(physics_detail::BodyState& b);

  // Brings Bullet up to date with the scene: placement, rebuilt bodies, poses.
  void Sync(bool beforeStep);
  // Before a query: the full sync when the make-up changed, else only what moved since the
  // last sync, and nothing when no transform was written since.
  void SyncForQuery();
  // Before a component needs its Bullet objects.
  void EnsureReady() {
    if (structureDirty && !stepping) Sync(false);
  }
  // What a query met has changed in a way only the full sync looks for: its layer, a destroy
  // during the frame.
  bool Stale(const physics_detail::ProxyInfo& info) const;
  void Step(float step);
  void Render(float alpha);
  bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out, bool includeTriggers);

  void ApplySettings(physics_detail::BodyState& b);
  bool LayersCollide(int a, int b) const { return (rows[a & 31] & LayerBit(b & 31)) != 0; }

  PhysicsWorld& self;
  Scene& scene;
  // Declared first so that they outlive the Bullet world.
  std::unique_ptr<physics_detail::PairFilter> filter;
  std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::array<std::uint32_t, kLayerCount> rows{};
  Vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<physics_detail::ColliderState>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodyState>> bodies;
  std::unordered_map<const SceneObject*, physics_detail::BodyState*> bodyByObject;
  std::uint32_t nextId = 1;
  bool structureDirty = true;  // something to place or rebuild before Bullet is used
  bool ownersDirty = true;     // the set of bodies changed: every collider checks its owner
  bool filtersDirty = false;   // the layer matrix changed
  bool stepping = false;
  std::uint64_t syncedWrites = 0;  // the scene's transformWrites() when poses were last synced
  bool boundsLag = false;          // dynamic bodies' broad-phase bounds are from before the last step

  // Scratch, kept between steps so a step allocates nothing once warmed up.
  std::vector<physics_detail::PairEntry> pairs;
  std::vector<std::uint64_t> active, nextActive;  // touching pairs, sorted keys
  std::vector<physics_detail::PendingEvent> events;
  std::vector<Ref<Behaviour>> receivers;

 private:
  void Place(physics_detail::ColliderState& s);
  void Unplace(physics_detail::ColliderState& s);
  void BuildShape(physics_detail::ColliderState& s);
  void CreateSingle(physics_detail::ColliderState& s);
  void MarkDirty(physics_detail::BodyState& b);
  void Detach(physics_detail::BodyState& b);
  void Rebuild(physics_detail::BodyState& b);
  std::unique_ptr<btCompoundShape> LayOut(physics_detail::BodyState& b, float& volume);
  physics_detail::MassProps Inertia(const physics_detail::BodyState& b, float volume) const;
  void Apply(physics_detail::BodyState& b, std::unique_ptr<btCompoundShape> compound,
             const physics_detail::MassProps& props, bool wasKinematic);
  physics_detail::ChainSignature Signature(const physics_detail::ColliderState& s) const;
  void PlaceFromHierarchy(physics_detail::ColliderState& s, const physics_detail::ChainSignature& sig);
  void SyncMoved();
  void SyncPoses(bool beforeStep);
  void RefreshCompoundBounds();
  void SyncBodyPose(physics_detail::BodyState& b, bool beforeStep);
  void SyncColliderPose(physics_detail::ColliderState& s);
  bool Stale(const physics_detail::ColliderState& s) const;
  void WriteBack(physics_detail::BodyState& b, const physics_detail::Pose& p);
  void WakeBodiesAround(physics_detail::ColliderState& s);
  void RefilterAll();
  physics_detail::BodyState* FindOwner(const SceneObject& o) const;
  physics_detail::ColliderState* Resolve(const physics_detail::ProxyInfo& info, int childIndex) const;
  void AfterStep();
  void Gather();
  void Deliver();
  void DeliverSide(const physics_detail::PendingEvent& e, bool sideA);
};

}  // namespace eng
