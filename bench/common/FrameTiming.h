#pragma once
// Times a benchmark's frames one by one (manual time) and reports their spread, since a
// frame budget is about the slow frames as much as the typical one:
//
//   bench::TimeFrames(state, [&] { engine.Frame(dt); platform.FinishGpu(); platform.EndFrame(); });
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Sets median_ms, p90_ms and max_ms from frame times in milliseconds (sorted here).
inline void ReportFrameQuantiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["max_ms"] = ms.back();
}

// Runs `frame` once per benchmark iteration, each timed on its own.
template <class F>
void TimeFrames(benchmark::State& state, F&& frame) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  ms.reserve(4096);
  for (auto _ : state) {
    const auto start = Clock::now();
    frame();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
  }
  ReportFrameQuantiles(state, ms);
}

}  // namespace bench
