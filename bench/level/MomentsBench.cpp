// The moments between the phases of a level, drawn offscreen at 540x960 as a player sees
// them: each level (the argument) played by the bot from its load through the run, the
// board, the battle and the results to the frame that loads the next level. Counters: the
// slowest drawn frame (max_ms) and the number over 33 ms (slow_frames, two refreshes at
// 60 Hz), the first frame of the level (first_ms) and of its results (results_ms, with
// results_allocs heap allocations). A frame drawn before the level (the context's first,
// which makes the programs) is left out, as the boot's first frame is in the game.
// Every frame over 33 ms is listed on stderr with its phase.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/common/AllocCounter.h"
#include "bench/common/BotLevel.h"
#include "bench/common/Offscreen.h"
#include "bench/common/Smoke.h"
#include "engine/platform/Platform.h"
#include "game/core/GameSystems.h"

namespace {

constexpr int kResults = 5;
constexpr double kSlowMs = 33.0;

void BM_DrawnLevelMoments(benchmark::State& state) {
  constexpr int kWholeLevel = 60 * 600;
  const int levelNumber = static_cast<int>(state.range(0));
  for (auto _ : state) {
    eng::Engine engine;
    bench::BotLevel level(engine, levelNumber);
    game::AddGameSystems(engine, game::Drawing::Drawn);
    eng::Platform platform(engine);
    if (!bench::OpenDrawing(platform, engine, state)) return;
    auto drawn = [&] {
      engine.Frame(bench::BotLevel::kDt);
      platform.FinishGpu();
      platform.EndFrame();
    };
    drawn();  // the context's first frame, with nothing loaded
    level.Start(engine);
    const std::uint64_t loads = engine.scenesSet();
    double worst = 0.0, first = 0.0, results = 0.0;
    std::uint64_t resultsAllocs = 0, slow = 0;
    int phase = bench::BotLevel::Phase(engine);
    for (int frame = 0; frame < kWholeLevel; ++frame) {
      const std::uint64_t a0 = bench::HeapAllocations();
      const auto t0 = std::chrono::steady_clock::now();
      drawn();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      const std::uint64_t allocs = bench::HeapAllocations() - a0;
      if (engine.scenesSet() != loads) break;  // the next level's load
      const int was = phase;
      phase = bench::BotLevel::Phase(engine);
      if (frame == 0) first = ms;
      // The frame drawn as the phase became the results: the screen is first drawn in it.
      if (was != kResults && phase == kResults) {
        results = ms;
        resultsAllocs = allocs;
      }
      worst = std::max(worst, ms);
      if (ms > kSlowMs) {
        ++slow;
        std::fprintf(stderr, "level %d frame %5d %-14s %.1f ms, %llu allocations\n", levelNumber, frame,
                     game::GameController::PhaseName(phase).c_str(), ms, static_cast<unsigned long long>(allocs));
      }
    }
    state.counters["max_ms"] = worst;
    state.counters["slow_frames"] = static_cast<double>(slow);
    state.counters["first_ms"] = first;
    state.counters["results_ms"] = results;
    state.counters["results_allocs"] = static_cast<double>(resultsAllocs);
  }
}
BENCHMARK(BM_DrawnLevelMoments)->DenseRange(1, bench::Sized(15, 1))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
