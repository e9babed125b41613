#pragma once
// The test build runs every benchmark once, briefly, so none can rot unnoticed: with
// SR_BENCH_SMOKE set (the benchmarks' ctest entries set it) each fixed count, repetition
// and minimum time a benchmark asks for shrinks to its smallest useful size.
//
//   BENCHMARK(BM_RunFrame)->Iterations(bench::Sized(1500, 1));
#include <cstdlib>

namespace bench {

inline bool Smoke() {
  static const bool on = std::getenv("SR_BENCH_SMOKE") != nullptr;
  return on;
}

// `full` for a measurement, `smoke` for the check that the benchmark still runs.
template <class T>
T Sized(T full, T smoke) {
  return Smoke() ? smoke : full;
}

}  // namespace bench
