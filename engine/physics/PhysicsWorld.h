#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Engine;

class Collider;
class RigidBody;
namespace physics_detail {
struct Access;
}

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }

// One rigid-body world per scene (scene.Module<PhysicsWorld>()), on Bullet. Stepped once per
// fixed step; after the step it writes dynamic bodies back to their transforms and hands out
// trigger entries and contact begins to behaviours. Colliders and bodies join it while they
// are live and leave it at once when disabled, hidden or destroyed; a destroy that waits for
// the end of the frame already keeps them out of later steps, ray casts and events. Kept
// across a load, they go over to the kept scene's world as their object moves.
//
// Who meets whom: two colliders interact when their layers collide in the matrix, and
// - solid against solid: one of them belongs to a dynamic body, or both belong to kinematic
//   bodies (runners hear each other); static and kinematic geometry ignore each other;
// - trigger against solid: one of the two belongs to a body; triggers never meet triggers;
// - colliders of one body never meet each other.
class PhysicsWorld final : public SceneModule {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Scene& scene) { return scene.Module<PhysicsWorld>(); }
  Scene& scene() const { return scene_; }

  Vec3 gravity() const;
  void SetGravity(const Vec3& gravity);

  // The collision matrix of layers 0-31; every pair collides until told otherwise.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  void ResetLayerMatrix();
  // The layers that `layer` collides with.
  std::uint32_t CollisionMask(int layer) const;

  // The nearest collider on a layer in `layerMask` along the ray, up to maxDistance.
  // Triggers count only with includeTriggers. A ray that starts inside a collider does not
  // hit that collider: it reports the next one along the way (so a pick ray from inside a
  // big trigger still finds what lies behind it). Sees every move made before the call.
  bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
               bool includeTriggers = false);

  std::size_t bodyCount() const;
  std::size_t colliderCount() const;
  // Collision objects inside Bullet (bodies and standalone colliders).
  std::size_t bulletObjectCount() const;

  void PhysicsStage(float step) override;
  void RenderStage() override;

  struct Impl;

 private:
  friend struct physics_detail::Access;

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

// Ray cast in every loaded scene's world (the level and what is kept across loads): the
// nearest hit of all.
bool Raycast(Engine& engine, const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
             bool includeTriggers = false);

}  // namespace eng
