/*
 * Simulates particles in a preallocated pool whose live ones fill the front. Play and the rate in
 * Step both feed Emit, which appends to the live range; Step then ages, moves and removes. The
 * module at the end calls Step on its scene's live effects and picks which clock each one follows.
 * Random values come from one generator per effect, so adding or reordering draws changes the
 * particles that follow. Colour and size over life are computed from age when asked for, not
 * stored.
 */
#include "engine/render/ParticleEffect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {
constexpr float kTwoPi = 6.28318530718f;
// Caps what code may put in maxParticles; the range given in Fields is half this.
constexpr int kMaxCapacity = 20000;
}  // namespace

void ParticleEffect::Fields(FieldVisitor& v) {
  v.Field("_playOnAwake", playOnAwake);
  v.Field("_loop", loop);
  v.Field("_duration", duration, {0.0, 3600.0});  // seconds
  v.Field("_rate", rate, {0, 100000});            // per second
  v.Field("_burst", burst, {0, 10000});
  v.Field("_maxParticles", maxParticles, {0, 10000});
  v.Field("_lifetime", lifetime, {0.0, 600.0});
  v.Field("_speed", speed, {-1000.0, 1000.0});
  v.Field("_size", size, kLengthRange);
  v.Field("_sizeOverLife", sizeOverLife);
  v.Color("_colorStart", colorStart);
  v.Color("_colorEnd", colorEnd);
  v.Colors("_palette", palette);
  v.Field("_gravity", gravity, {-100.0, 100.0});
  v.Field("_drag", drag, {0.0, 1000.0});
  v.Field("_spin", spin, {-100000.0, 100000.0});
  v.Field("_radius", radius, kLengthRange);
  v.Field("_angle", angle, {0.0, 180.0});
  // The numbers here and below match the enumerators' order in the header, so the two must change
  // together. The sprite's number also goes to the shader as it is.
  v.Enum("_space", space, {{"World", 0}, {"Local", 1}});
  v.Enum("_shape", shape, {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}});
  v.Enum("_sprite", sprite, {{"Soft", 0}, {"Disc", 1}, {"Square", 2}});
  v.Enum("_blend", blend, {{"Alpha", 0}, {"Additive", 1}});
  v.Field("_unscaledTime", unscaledTime);
}

void ParticleEffect::OnEnable() {
  object().scene().Module<ParticleModule>();
  Reserve();
  pendingPlay_ = playOnAwake;
}

// The scene's particle module steps every live effect: one kept across a load goes on in the
// kept scene's module.
void ParticleEffect::OnMovedScene(Scene&) {
  if (IsLive()) object().scene().Module<ParticleModule>();
}

void ParticleEffect::OnDisable() { Stop(true); }

// Cheap when the size already fits, so Emit can call it each time. Shrinking drops the live
// particles beyond the new end.
void ParticleEffect::Reserve() {
  const std::size_t want = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxCapacity));
  if (particles_.size() == want) return;
  particles_.resize(want);
  alive_ = std::min(alive_, want);
}

// Restarts the emission clock but keeps live particles, so playing again adds a burst to them.
void ParticleEffect::Play() {
  pendingPlay_ = false;
  Reserve();
  emitting_ = true;
  elapsed_ = 0.0f;
  carry_ = 0.0f;
  Emit(burst);
  if (!loop && rate <= 0.0f) emitting_ = false;  // a pure burst is done emitting at once
}

void ParticleEffect::Stop(bool clear) {
  emitting_ = false;
  pendingPlay_ = false;
  carry_ = 0.0f;
  if (clear) Clear();
}

void ParticleEffect::Clear() { alive_ = 0; }

float ParticleEffect::Random01() {
  // An effect's own generator starts from the engine's cosmetic stream: a sparkle never
  // shifts the gameplay stream, and the same seed sparkles the same way.
  if (rng_ == 0) {
    Engine* e = enginePtr();
    // The low bit keeps the state nonzero: zero means unseeded here, and the shifts below would
    // never leave it.
    rng_ = (e ? static_cast<std::uint32_t>(e->cosmeticRandom().Bits() >> 32) : 0x9E3779B9u) | 1u;
  }
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // A float holds 24 bits exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Uniform height plus uniform angle spreads directions evenly over the sphere; a uniform latitude
// would crowd the poles.
Vec3 ParticleEffect::RandomUnit() {
  const float z = 2.0f * Random01() - 1.0f;
  const float a = kTwoPi * Random01();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

void ParticleEffect::Emit(int count) {
  // Refusing negative counts here also keeps the cast to an unsigned size below from wrapping to a
  // huge number.
  if (count <= 0 || !IsCreated()) return;
  Reserve();
  const std::size_t room = particles_.size() - alive_;
  const std::size_t n = std::min(room, static_cast<std::size_t>(count));
  if (n == 0) return;
  // World particles take the pose at birth and then ignore the object; local ones stay relative
  // and get the pose when drawn.
  const bool world = space == ParticleSpace::World;
  const Vec3 origin = world ? transform().position() : Vec3(0.0f);
  const Quat rot = world ? transform().rotation() : kIdentity;
  for (std::size_t k = 0; k < n; ++k) {
    Vec3 dir(0.0f, 1.0f, 0.0f), pos(0.0f);
    switch (shape) {
      case EmitShape::Sphere:
        dir = RandomUnit();
        pos = dir * (radius * Random01());
        break;
      case EmitShape::Hemisphere:
        dir = RandomUnit();
        dir.y = std::abs(dir.y);
        pos = dir * (radius * Random01());
        break;
      case EmitShape::Cone: {
        const float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
        // A uniform cosine covers the cone's cap evenly. At 25 degrees cosMax is about 0.906, so a
        // draw of 0.5 gives 0.953, roughly 17.6 degrees off the axis.
        const float c = 1.0f - Random01() * (1.0f - cosMax);
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float a = kTwoPi * Random01();
        dir = {s * std::cos(a), c, s * std::sin(a)};
        // The square root evens out the disc by area: a draw of 0.25 lands at half the radius.
        const float r = radius * std::sqrt(Random01());
        const float b = kTwoPi * Random01();
        pos = {r * std::cos(b), 0.0f, r * std::sin(b)};
        break;
      }
    }
    Particle& p = particles_[alive_++];
    p.position = origin + rot * pos;
    p.velocity = rot * (dir * Range(speed));
    // The index is capped because the product can round up to the palette size: with three colours
    // the largest draw gives 3.0.
    p.tint = palette.empty()
                 ? Color(1.0f)
                 : palette[std::min(palette.size() - 1,
                                    static_cast<std::size_t>(Random01() * static_cast<float>(palette.size())))];
    p.age = 0.0f;
    // ColorOf and SizeOf divide by the lifetime, so it must not be zero.
    p.lifetime = std::max(Range(lifetime), 1e-3f);
    p.size = std::max(Range(size), 0.0f);
    p.angle = 360.0f * Random01();
    p.spin = Range(spin) * (Random01() < 0.5f ? -1.0f : 1.0f);
  }
}

void ParticleEffect::Step(float dt) {
  // Comes before the time check, so a pending play starts even in a step of zero time.
  if (pendingPlay_) Play();
  if (dt <= 0.0f) return;
  if (emitting_) {
    elapsed_ += dt;
    if (rate > 0.0f) {
      // No more than the pool holds is ever due, however high a rate code sets.
      carry_ = std::min(carry_ + rate * dt, static_cast<float>(std::max(maxParticles, 0)) + 1.0f);
      // Whole particles go out and the fraction waits. At rate 100 and dt 0.016, 1.6 emits one and
      // keeps 0.6; the next step's 2.2 emits two.
      const int n = static_cast<int>(carry_);
      carry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (elapsed_ >= duration) {
      if (loop && duration > 0.0f) {
        // Keeps the overshoot so cycles do not drift. A step spanning several cycles still gives
        // one burst: 2.3 with duration 1 becomes 0.3.
        elapsed_ = std::fmod(elapsed_, duration);
        Emit(burst);
      } else if (!loop) {
        emitting_ = false;
      }
    }
  }
  // Gravity pulls down in the world, whichever way a local effect is turned.
  const Vec3 down = space == ParticleSpace::World ? Vec3(0.0f, -1.0f, 0.0f)
                                                  : glm::conjugate(transform().rotation()) * Vec3(0.0f, -1.0f, 0.0f);
  const Vec3 pull = down * (gravity * dt);
  // Floored at zero, since a large drag or long step would otherwise reverse the velocity.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (std::size_t i = 0; i < alive_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap and i stays put, so that one is stepped next.
      // Particle order is not kept.
      p = particles_[--alive_];
      continue;
    }
    p.velocity = (p.velocity + pull) * keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    ++i;
  }
}

Color ParticleEffect::ColorOf(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  return p.tint * (colorStart + (colorEnd - colorStart) * t);
}

float ParticleEffect::SizeOf(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  return p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * t);
}

void ParticleModule::AnimateStage(float dt) {
  Engine* engine = scene_.engine();
  // Without an engine both kinds of effect use the stage's own dt.
  const float unscaled = engine ? engine->time().unscaledDeltaTime : dt;
  for (ParticleEffect* e : scene_.Live<ParticleEffect>()) e->Step(e->unscaledTime ? unscaled : dt);
}

}  // namespace eng
