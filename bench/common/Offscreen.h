#pragma once
// An offscreen window of the game's portrait size for benchmarks that draw, and the systems
// that draw into it; a machine that cannot open one skips the benchmark with the reason.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/Smoke.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace bench {

inline bool OpenOffscreen(eng::Platform& platform, benchmark::State& state, int width = 540, int height = 960) {
  eng::PlatformOptions options;
  options.offscreen = true;
  // A quarter of each side when only checking that the benchmark runs: far fewer pixels.
  options.width = Sized(width, width / 4);
  options.height = Sized(height, height / 4);
  std::string error;
  if (platform.Open(options, error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// The offscreen window the game's renderer and UI (added with its systems) draw into.
inline bool OpenDrawing(eng::Platform& platform, eng::Engine& engine, benchmark::State& state) {
  (void)engine;
  return OpenOffscreen(platform, state);
}

}  // namespace bench
