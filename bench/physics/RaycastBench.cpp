#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/physics/PhysicsBenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

#include "bench/common/Smoke.h"

namespace {

using namespace physics_bench;

constexpr float kStep = 0.02f;
constexpr int kProps = 150;  // crates and posts around the field: 195 colliders in all

// The run scene with static props scattered round it, settled and then held still between
// casts: what a tap-to-pick or an aim check sees in the middle of a frame.
struct RayScene {
  eng::Engine engine;
  RunScene scene;
  float t = 0.0f;

  RayScene() : scene((engine.log().SetEcho(false), BuildRunScene(engine.scene()))) {
    engine.time().fixedDeltaTime = kStep;
    for (int i = 0; i < kProps; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kProps;
      const float r = 13.0f + static_cast<float>(i % 3);
      eng::SceneObject& p = MakeObject(engine.scene(), "prop", {r * std::cos(a), 0.5f, r * std::sin(a)});
      p.AddComponent<eng::BoxCollider>().SetSize({0.6f, 1.0f, 0.6f});
    }
    for (int i = 0; i < 150; ++i) {
      PlaceRunnersAndCars(scene, t += kStep);
      engine.Frame(kStep);
    }
    if (eng::PhysicsWorld::Of(engine.scene()).colliderCount() != 195)
      throw std::runtime_error("expected 195 colliders");
  }
  // Straight down onto the field, sweeping across it from cast to cast.
  eng::Ray Next(int i) const {
    const float x = -10.0f + static_cast<float>(i % 41) * 0.5f;
    return {{x, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f}};
  }
};

// Casts with nothing moved in between.
void BM_RaycastStillWorld(benchmark::State& state) {
  RayScene s;
  int i = 0;
  for (auto _ : state) {
    eng::RaycastHit hit;
    benchmark::DoNotOptimize(
        eng::PhysicsWorld::Of(s.engine.scene()).Raycast(s.Next(i++), 100.0f, eng::kAllLayers, hit));
  }
}
BENCHMARK(BM_RaycastStillWorld)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Sized(10, 1))
    ->ReportAggregatesOnly(true);

// One runner moves before each cast, as when game code moves and then looks.
void BM_RaycastAfterOneMove(benchmark::State& state) {
  RayScene s;
  eng::Transform& runner = s.scene.runners.front()->transform();
  int i = 0;
  for (auto _ : state) {
    runner.SetPosition({0.01f * static_cast<float>(i % 100), 0.0f, -2.0f});
    eng::RaycastHit hit;
    benchmark::DoNotOptimize(
        eng::PhysicsWorld::Of(s.engine.scene()).Raycast(s.Next(i++), 100.0f, eng::kAllLayers, hit));
  }
}
BENCHMARK(BM_RaycastAfterOneMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Sized(10, 1))
    ->ReportAggregatesOnly(true);

}  // namespace
