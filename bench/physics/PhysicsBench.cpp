#include <benchmark/benchmark.h>

#include "bench/physics/PhysicsBenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

#include "bench/common/Smoke.h"

namespace {

using namespace physics_bench;

constexpr float kStep = 0.02f;

// One frame of a collection run at the fixed step: runners and cars move, then the engine
// frame runs its physics step with trigger and contact callbacks. Parts lie still most of
// the time, as on the field.
void BM_RunFramePhysics(benchmark::State& state) {
  eng::Engine engine;
  engine.log().SetEcho(false);
  engine.time().fixedDeltaTime = kStep;
  RunScene scene = BuildRunScene(engine.scene());
  float t = 0.0f;
  for (int i = 0; i < 150; ++i) {  // parts settle on the floor
    PlaceRunnersAndCars(scene, t += kStep);
    engine.Frame(kStep);
  }
  const long triggers0 = scene.TriggerCount(), contacts0 = scene.ContactCount();
  for (auto _ : state) {
    PlaceRunnersAndCars(scene, t += kStep);
    engine.Frame(kStep);
  }
  // Events the runners heard, per frame: shows the frame does deliver callbacks.
  state.counters["triggers"] =
      benchmark::Counter(static_cast<double>(scene.TriggerCount() - triggers0), benchmark::Counter::kAvgIterations);
  state.counters["contacts"] =
      benchmark::Counter(static_cast<double>(scene.ContactCount() - contacts0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunFramePhysics)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Sized(15, 1))
    ->ReportAggregatesOnly(true);

// The same with every part awake and tumbling (just thrown back onto the field).
void BM_RunFramePhysicsPartsAwake(benchmark::State& state) {
  eng::Engine engine;
  engine.log().SetEcho(false);
  engine.time().fixedDeltaTime = kStep;
  RunScene scene = BuildRunScene(engine.scene());
  float t = 0.0f;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 50 == 0)
      for (auto& p : scene.parts)
        if (p) p->GetComponent<eng::RigidBody>()->AddImpulse({0.5f, 3.0f, 0.3f});
    PlaceRunnersAndCars(scene, t += kStep);
    engine.Frame(kStep);
  }
}
BENCHMARK(BM_RunFramePhysicsPartsAwake)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::Sized(15, 1))
    ->ReportAggregatesOnly(true);

}  // namespace
