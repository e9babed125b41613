#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"

namespace eng {

enum class ParticleSpace { World, Local };
enum class EmitShape { Sphere, Hemisphere, Cone };
enum class ParticleSprite { Soft, Disc, Square };
enum class ParticleBlend { Alpha, Additive };

struct Particle {
  Vec3 position;  // world, or local to the effect (Local space)
  Vec3 velocity;
  Color tint;
  float age;
  float lifetime;
  float size;
  float angle;  // degrees
  float spin;   // degrees per second
};

// Camera-facing sprites simulated on the CPU: a burst when played and/or a steady
// rate, each particle with a random lifetime, speed, size and tint, fading from the
// start to the end colour and size, under gravity and drag. Its position is its
// object's. Memory is reserved up front (_maxParticles): stepping never allocates.
// Simulated in the animation stage of its scene, with or without a renderer.
class ParticleEffect final : public Component {
 public:
  std::string TypeName() const override { return "ParticleEffect"; }
  void Fields(FieldVisitor& v) override;

  // Starts emitting from the object's current pose: the burst at once, then the rate.
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // Emitting (or about to, on awake), or particles still alive.
  bool isPlaying() const { return emitting_ || pendingPlay_ || alive_ > 0; }
  bool isEmitting() const { return emitting_; }
  // Emits up to `count` particles now (capacity permitting).
  void Emit(int count);

  // One simulation step (the scene's particle module calls it every frame).
  void Step(float dt);

  std::size_t aliveCount() const { return alive_; }
  std::size_t capacity() const { return particles_.size(); }
  const Particle* particles() const { return particles_.data(); }
  // Colour and size of a particle now (start → end over its life).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Editor-set look and motion (public so code can build effects like data does).
  bool playOnAwake = true;
  bool loop = false;
  float duration = 1.0f;  // emission time; a looping effect repeats its burst each cycle
  float rate = 0.0f;      // particles per second while emitting
  int burst = 12;
  int maxParticles = 64;
  Vec2 lifetime{0.4f, 0.8f};
  Vec2 speed{1.0f, 3.0f};
  Vec2 size{0.12f, 0.22f};
  Vec2 sizeOverLife{1.0f, 0.2f};  // multiplier at birth and at death
  Color colorStart{1.0f, 1.0f, 1.0f, 1.0f};
  Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
  std::vector<Color> palette;  // each particle takes a random tint from here
  float gravity = 0.0f;        // units/s² downwards
  float drag = 0.0f;           // fraction of velocity lost per second
  Vec2 spin{0.0f, 0.0f};       // degrees per second
  float radius = 0.05f;        // emission volume
  float angle = 25.0f;         // Cone: half-angle around local +y
  ParticleSpace space = ParticleSpace::World;
  EmitShape shape = EmitShape::Sphere;
  ParticleSprite sprite = ParticleSprite::Soft;
  ParticleBlend blend = ParticleBlend::Alpha;
  bool unscaledTime = false;  // keeps moving when the game's time is slowed or stopped

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;

 private:
  float Random01();
  float Range(const Vec2& r) { return r.x + (r.y - r.x) * Random01(); }
  Vec3 RandomUnit();
  void Reserve();

  std::vector<Particle> particles_;  // [0, alive_) are live
  std::size_t alive_ = 0;
  bool emitting_ = false;
  bool pendingPlay_ = false;  // play on awake waits for the first step, so code can set fields first
  float elapsed_ = 0.0f;
  float carry_ = 0.0f;  // fractional particles owed by the rate
  std::uint32_t rng_ = 0;
};

// Steps the live particle effects of one scene in its animation stage.
class ParticleModule final : public SceneModule {
 public:
  explicit ParticleModule(Scene& scene) : scene_(scene) {}
  void AnimateStage(float dt) override;

 private:
  Scene& scene_;
};

}  // namespace eng
