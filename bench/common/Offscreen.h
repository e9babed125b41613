#pragma once
// An offscreen window of the game's portrait size for benchmarks that draw; a machine that
// cannot open one skips the benchmark with the reason.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Platform.h"

namespace bench {

inline bool OpenOffscreen(eng::Platform& platform, benchmark::State& state, int width = 540, int height = 960) {
  eng::PlatformOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  std::string error;
  if (platform.Open(options, error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

}  // namespace bench
