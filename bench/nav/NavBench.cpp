#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/nav/NavArena.h"
#include "engine/core/Logger.h"

using namespace eng;
using namespace navbench;

namespace {

// Per-frame times in microseconds, for the median and the tail next to the mean.
void ReportFrameTimes(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// The bake a level load pays: the whole arena voxelised, the mesh built, queries set up.
void BM_NavBakeArena30x30(benchmark::State& state) {
  Engine engine;
  engine.log().SetEcho(false);
  BuildArenaFloorAndObstacles(engine.scene());
  NavWorld& world = engine.scene().Module<NavWorld>();
  if (!world.Refresh()) throw std::runtime_error("the arena did not bake: " + world.lastBake().error);
  std::vector<double> us;
  for (auto _ : state) {
    world.MarkDirty();
    const auto t0 = std::chrono::steady_clock::now();
    world.Refresh();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["polygons"] = world.lastBake().polygons;
  ReportFrameTimes(state, us);
}
BENCHMARK(BM_NavBakeArena30x30)->Unit(benchmark::kMillisecond);

// One frame of navigation in a run: the player's direct step, five rivals on paths (re-planned
// on arrival or every 3 s), and the agents' stage.
void BM_NavFrameRunners(benchmark::State& state) {
  Engine engine;
  engine.log().SetEcho(false);
  BuildArenaFloorAndObstacles(engine.scene());
  ArenaRunners runners(engine.scene(), 5);
  NavWorld& world = engine.scene().Module<NavWorld>();
  constexpr float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) {  // paths planned, everyone under way
    runners.Drive(dt);
    world.AgentStage(dt);
  }
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    runners.Drive(dt);
    world.AgentStage(dt);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  if (world.bakeCount() != 1) throw std::runtime_error("the arena was rebaked during the frames");
  ReportFrameTimes(state, us);
}
BENCHMARK(BM_NavFrameRunners)->Unit(benchmark::kMicrosecond);

}  // namespace
