// A frame of the collection run in the shipped level 5: the player's runner under the bot,
// two rivals, fourteen parts and the car waves on both lanes. Measured headless (game logic, physics and
// navigation) and drawn offscreen at 540x960 with shadows and the HUD.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "bench/common/BotLevel.h"
#include "bench/common/FrameTiming.h"
#include "bench/common/Offscreen.h"
#include "bench/common/Smoke.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/core/GameController.h"
#include "game/core/GameSystems.h"
#include "game/run/CarComponent.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevel = 5;  // the first level with two rivals and cars on both lanes

// Level 5 under the bot, played until the run is under way with a car on the road, so the
// measured frames hold every kind of work a run frame has.
class RunLevel {
 public:
  explicit RunLevel(eng::Engine& engine) : bot_(engine, kLevel) {}

  void Start(eng::Engine& engine) {
    bot_.Start(engine);
    Restart(engine);
  }

  // The bot wins a run in about ten seconds, sometimes before any car comes: the level is
  // loaded again (untimed) whenever its run is over, until a run has a car on the road.
  void Restart(eng::Engine& engine) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      bot_.Load(engine);
      for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.Frame(kDt);
        if (Running(engine) && CarsOnTheRoad(engine) > 0) return;
        if (frame > 60 && !Running(engine)) break;  // won before a car came
      }
    }
    throw std::runtime_error("level " + std::to_string(kLevel) + " never had a run with a car on the road");
  }

  static bool Running(eng::Engine& engine) {
    const game::GameController* gc = game::GameController::Instance(engine);
    return gc && gc->CurrentGameState() == game::GameController::GameState::RunningState;
  }
  static int CarsOnTheRoad(eng::Engine& engine) {
    int n = 0;
    eng::ForEachLive<game::CarComponent>(engine, [&](game::CarComponent&) { ++n; });
    return n;
  }

 private:
  bench::BotLevel bot_;
};

// Game logic, physics and navigation of one run frame. A frame that creates or destroys a
// car is counted apart: building an object is an allocation by nature, the steady frame
// between waves should make none.
void BM_RunFrameHeadless(benchmark::State& state) {
  eng::Engine engine;
  RunLevel level(engine);
  game::AddGameSystems(engine, game::Drawing::Headless);
  level.Start(engine);
  std::vector<double> ms;
  ms.reserve(4096);
  std::uint64_t steadyAllocs = 0, steadyFrames = 0, waveFrames = 0, allocatingFrames = 0;
  for (auto _ : state) {
    if (!RunLevel::Running(engine)) level.Restart(engine);
    const int carsBefore = RunLevel::CarsOnTheRoad(engine);
    const std::uint64_t a0 = bench::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(kDt);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::uint64_t allocs = bench::HeapAllocations() - a0;
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
    if (RunLevel::CarsOnTheRoad(engine) != carsBefore) {
      ++waveFrames;
    } else {
      steadyAllocs += allocs;
      ++steadyFrames;
      if (allocs > 0) ++allocatingFrames;
    }
  }
  bench::ReportFrameQuantiles(state, ms);
  state.counters["steady_allocs_per_frame"] =
      steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["car_frames"] = static_cast<double>(waveFrames);
  // Frames (cars aside) that allocate at all: a pickup, a delivery or a knock-down starts a
  // routine and tweens, which are made on the heap; a frame where nothing happens makes none.
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_RunFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(1500, 1));

// The same moment drawn: the frame above plus the shadow, scene, particle and HUD passes.
void BM_RunFrameDrawn(benchmark::State& state) {
  eng::Engine engine;
  RunLevel level(engine);
  game::AddGameSystems(engine, game::Drawing::Drawn);
  eng::Platform platform(engine);
  if (!bench::OpenDrawing(platform, engine, state)) return;
  level.Start(engine);
  if (eng::RenderSettings* settings = eng::RenderSettings::Current(engine); !settings || !settings->shadows) {
    state.SkipWithError("the level draws without shadows");
    return;
  }
  std::vector<double> ms;
  ms.reserve(4096);
  for (auto _ : state) {
    if (!RunLevel::Running(engine)) level.Restart(engine);  // untimed: a new run, not a run frame
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(kDt);
    platform.FinishGpu();
    platform.EndFrame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
  }
  bench::ReportFrameQuantiles(state, ms);
  const eng::RenderStats& st = engine.System<eng::Renderer>().stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["particles"] = st.particles;
}
BENCHMARK(BM_RunFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(600, 1));

}  // namespace
