// A steady frame of game logic: 200 behaviours with frame and late hooks, a routine each
// (waiting frames, seconds, conditions and physics steps in turn) and a looping tween each.
// It counts heap allocations per frame, which should be none once the scene is running.
#include <benchmark/benchmark.h>

#include "bench/common/AllocCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/tween/Tween.h"

namespace {
using namespace eng;

class Worker : public Behaviour {
 public:
  int kind = 0;
  float sum = 0.0f;
  void OnStart() override { StartRoutine(Loop()); }
  void OnFrame() override { sum += transform().position().x; }
  void OnLateFrame() override { sum *= 0.5f; }

 private:
  Routine Loop() {
    auto settled = [this] { return sum >= 0.0f; };  // named: a temporary in co_await is freed twice by g++ 12
    for (;;) {
      switch (kind % 4) {
        case 0: co_await WaitFrame{}; break;
        case 1: co_await WaitSeconds{0.05f}; break;
        case 2: co_await WaitPhysicsStep{}; break;
        default: co_await WaitUntil{settled}; break;
      }
    }
  }
};

void SteadyFrame(benchmark::State& state) {
  Engine engine;
  engine.log().SetEcho(false);
  engine.AddSystem<TweenSystem>();
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = engine.scene().CreateObject("worker");
    o.AddComponent<Worker>().kind = i;
    TweenPosition(o.transform(), Vec3(1.0f, 0.0f, static_cast<float>(i)), 0.5f).Loops(-1, true);
  }
  constexpr float kFrame = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);  // warm: every list at its size

  const std::uint64_t before = bench::HeapAllocations();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames));
  state.counters["behaviours"] = 200;
}
BENCHMARK(SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
