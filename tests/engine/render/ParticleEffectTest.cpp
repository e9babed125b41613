/*
 * Steps particle effects through whole engine frames, without a window, and checks how many
 * particles live, where they are and how they look. Tests take a quiet effect from the fixture,
 * set the fields they care about, call Play and then let simulated time pass. Lifetimes and run
 * lengths are chosen so that each check falls clearly before or after a birth or death, not on the
 * frame where it happens.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEffect.h"

namespace {
using namespace eng;

class Particles : public ::testing::Test {
 protected:
  // Play on awake and the burst are off, so nothing comes out before a test has set its fields and
  // called Play. The fixed one-second life and zero speed keep counts and positions predictable.
  ParticleEffect& Make(const Vec3& at = Vec3(0.0f)) {
    SceneObject& o = engine.scene().CreateObject("Effect");
    o.transform().SetPosition(at);
    ParticleEffect& e = o.AddComponent<ParticleEffect>();
    e.playOnAwake = false;
    e.burst = 0;
    e.lifetime = {1.0f, 1.0f};
    e.speed = {0.0f, 0.0f};
    return e;
  }
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    // The small margin keeps rounding in the summed time from adding a frame: 0.5 s at 1/60 s
    // gives 30 frames, not 31.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }
  Engine engine;
};

TEST_F(Particles, ABurstComesAtOnceWithinCapacityAndDiesAtTheEndOfItsLife) {
  ParticleEffect& e = Make();
  e.burst = 40;
  e.maxParticles = 25;
  e.lifetime = {0.3f, 0.5f};
  e.Play();
  EXPECT_EQ(e.aliveCount(), 25u) << "capacity is the cap";
  EXPECT_FALSE(e.isEmitting()) << "a pure burst has nothing more to emit";
  EXPECT_TRUE(e.isPlaying());
  // 0.25 s is short of the shortest life, 0.3 s; the next run ends at 0.55 s, past the longest,
  // 0.5 s.
  Run(0.25f);
  EXPECT_EQ(e.aliveCount(), 25u);
  Run(0.3f);
  EXPECT_EQ(e.aliveCount(), 0u);
  EXPECT_FALSE(e.isPlaying());
}

TEST_F(Particles, ABurstKeptAcrossALoadGoesOnLivingAndDies) {
  ParticleEffect& e = Make();
  e.burst = 10;
  e.lifetime = {0.3f, 0.3f};
  e.Play();
  // This has to come before the scene is replaced, because e is still used afterwards.
  engine.KeepAcrossLoads(e.object());
  engine.SetScene(std::make_unique<Scene>("next"));
  Run(0.5f);
  EXPECT_EQ(e.aliveCount(), 0u) << "the kept scene steps it";
}

TEST_F(Particles, PlayOnAwakeUsesTheFieldsSetAfterTheComponentWasAdded) {
  SceneObject& o = engine.scene().CreateObject("Awake");
  // Added directly rather than through Make, which would turn play on awake off. The effect
  // already counts as playing, but its burst has to wait for the first frame to see the fields set
  // below.
  ParticleEffect& e = o.AddComponent<ParticleEffect>();
  e.burst = 5;
  e.maxParticles = 5;
  EXPECT_TRUE(e.isPlaying());
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(e.aliveCount(), 5u);
}

TEST_F(Particles, ContinuousEmissionFollowsTheRateUntilStoppedThenDrains) {
  ParticleEffect& e = Make();
  e.rate = 60.0f;
  e.duration = 10.0f;
  e.maxParticles = 200;
  e.lifetime = {2.0f, 2.0f};
  e.Play();
  Run(0.5f);
  // 60 per second for half a second is 30; the margin of one allows for the frame on which a
  // particle falls due.
  EXPECT_NEAR(static_cast<int>(e.aliveCount()), 30, 1);
  e.Stop();
  const std::size_t atStop = e.aliveCount();
  // At the stop the oldest particle is about 0.5 s old, so after one more second it is at 1.5 s of
  // its 2 s. The following 1.1 s take even the youngest past 2 s.
  Run(1.0f);
  EXPECT_EQ(e.aliveCount(), atStop) << "no new particles, the old ones live on";
  Run(1.1f);
  EXPECT_EQ(e.aliveCount(), 0u);

  e.Play();
  Run(0.2f);
  EXPECT_GT(e.aliveCount(), 0u);
  // With true, Stop also removes the living particles at once instead of letting them drain.
  e.Stop(true);
  EXPECT_EQ(e.aliveCount(), 0u);
}

TEST_F(Particles, ALoopingEffectRepeatsItsBurstEachCycle) {
  ParticleEffect& e = Make();
  e.loop = true;
  e.duration = 0.5f;
  e.burst = 4;
  e.lifetime = {0.3f, 0.3f};
  e.Play();
  // At 0.4 s the first burst has died at 0.3 s and the next cycle has not begun. At 0.55 s the
  // second burst, born at 0.5 s, is still young.
  Run(0.4f);
  EXPECT_EQ(e.aliveCount(), 0u);
  Run(0.15f);
  EXPECT_EQ(e.aliveCount(), 4u);
  EXPECT_TRUE(e.isEmitting());
}

TEST_F(Particles, GravityDragsThemDownFromTheirLaunchSpeed) {
  ParticleEffect& e = Make({0, 1, 0});
  e.burst = 1;
  e.shape = EmitShape::Cone;
  e.angle = 0.0f;
  e.radius = 0.0f;
  e.speed = {4.0f, 4.0f};
  e.gravity = 10.0f;
  e.Play();
  // Zero angle and radius send the particle straight up from the emitter. The finer step keeps
  // stepwise motion near the exact curve, which peaks here: 4 - 10·0.4 = 0, at height 1.8.
  Run(0.4f, 0.01f);
  // Up at 4 units/s against 10 units/s²: 1 + 4t - 5t² at t = 0.4.
  EXPECT_NEAR(e.particles()[0].position.y, 1.0f + 1.6f - 0.8f, 0.05f);
  EXPECT_NEAR(e.particles()[0].velocity.y, 0.0f, 0.05f);
}

TEST_F(Particles, WorldParticlesStayBehindAMovingEmitterLocalOnesGoAlong) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    ParticleEffect& e = Make({1, 0, 0});
    e.space = space;
    e.burst = 3;
    e.radius = 0.0f;
    e.Play();
    // The burst is already out when the emitter jumps from x = 1 to x = 6, so only the particle
    // space decides which of the two it ends up at.
    e.transform().SetPosition({6, 0, 0});
    Run(0.1f);
    const Vec3 p = e.particles()[0].position;
    // Local positions are relative to the emitter and need its rotation and position to become
    // world ones; world positions are compared as they are.
    const Vec3 world = space == ParticleSpace::World ? p : e.transform().position() + e.transform().rotation() * p;
    EXPECT_NEAR(world.x, space == ParticleSpace::World ? 1.0f : 6.0f, 1e-4f);
  }
}

TEST_F(Particles, ColourAndSizeRunFromStartToEndOverALifeTintedByThePalette) {
  ParticleEffect& e = Make();
  e.burst = 1;
  e.size = {0.5f, 0.5f};
  e.sizeOverLife = {1.0f, 0.2f};
  e.colorStart = {1, 1, 1, 1};
  e.colorEnd = {1, 0, 0, 0};
  e.palette = {{0.5f, 1.0f, 1.0f, 1.0f}};
  e.Play();
  const Particle& p = e.particles()[0];
  EXPECT_FLOAT_EQ(e.SizeOf(p), 0.5f);
  EXPECT_EQ(e.ColorOf(p), Color(0.5f, 1, 1, 1));
  Run(0.5f, 0.05f);
  // Half of the one-second life has passed: size is 0.5 · (1 + 0.2)/2 = 0.3, green and alpha are
  // halfway from 1 to 0, and red stays 1 times the palette's 0.5.
  EXPECT_NEAR(e.SizeOf(p), 0.3f, 1e-4f);
  EXPECT_NEAR(e.ColorOf(p).y, 0.5f, 1e-4f);
  EXPECT_NEAR(e.ColorOf(p).w, 0.5f, 1e-4f);
  EXPECT_NEAR(e.ColorOf(p).x, 0.5f, 1e-4f);
}

TEST_F(Particles, OnlyUnscaledEffectsMoveWhileGameTimeIsStopped) {
  ParticleEffect& scaled = Make();
  ParticleEffect& unscaled = Make();
  unscaled.unscaledTime = true;
  for (ParticleEffect* e : {&scaled, &unscaled}) {
    e->burst = 2;
    e->lifetime = {0.2f, 0.2f};
    e->Play();
  }
  // Both effects have a 0.2 s life and are given 0.5 s of frames. At time scale zero the scaled
  // one does not age, while the unscaled one runs out.
  engine.time().timeScale = 0.0f;
  Run(0.5f);
  EXPECT_EQ(scaled.aliveCount(), 2u);
  EXPECT_EQ(unscaled.aliveCount(), 0u);
}

}  // namespace
