// Frame time of an arena-sized scene and boot time to the first frame, offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "DemoArena.h"
#include "bench/common/FrameTiming.h"
#include "bench/common/Smoke.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

eng::PlatformOptions Offscreen() {
  eng::PlatformOptions o;
  o.offscreen = true;
  o.width = 540;
  o.height = 960;
  return o;
}

// One full frame: simulation, shadow pass, camera pass, particles, HUD, GPU finished, swap.
// The argument turns shadows on (1) or off (0), to show what the shadow pass costs.
void BM_ArenaFrame(benchmark::State& state) {
  eng::Engine engine;
  eng::Platform platform(engine);
  std::string error;
  if (!platform.Open(Offscreen(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.AddSystem<eng::Input>();
  auto& renderer = engine.AddSystem<eng::Renderer>();
  auto& ui = engine.AddSystem<eng::UiSystem>();  // after the renderer: the HUD draws over the scene
  demo::Arena arena = demo::BuildArena(engine.scene());
  demo::BuildHud(engine.scene());
  eng::RenderSettings::Current(engine)->shadows = state.range(0) != 0;
  for (int i = 0; i < 10; ++i) {  // warm up: shader variants compile on first use
    engine.Frame(1.0f / 60.0f);
    platform.FinishGpu();
    platform.EndFrame();
  }
  int frame = 0;
  bench::TimeFrames(state, [&] {
    if (frame % 60 == 0)
      for (eng::ParticleEffect* e : arena.bursts) e->Play();
    demo::Animate(arena, static_cast<float>(frame) / 60.0f);
    engine.Frame(1.0f / 60.0f);
    platform.FinishGpu();
    platform.EndFrame();
    ++frame;
  });
  const eng::RenderStats& st = renderer.stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["instances"] = st.meshInstances;
  state.counters["casters"] = st.shadowCasters;
  state.counters["particles"] = st.particles;
  state.counters["triangles"] = st.triangles;
  state.counters["ui_draws"] = ui.stats().drawCalls;
}
BENCHMARK(BM_ArenaFrame)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Sized(3.0, 0.001));

// SDL start, window, context, shaders, font atlas, scene and the first finished frame.
void BM_BootToFirstFrame(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      eng::Engine engine;
      eng::Platform platform(engine);
      std::string error;
      if (!platform.Open(Offscreen(), error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      engine.AddSystem<eng::Input>();
      engine.AddSystem<eng::Renderer>();
      engine.AddSystem<eng::UiSystem>();
      demo::BuildArena(engine.scene());
      demo::BuildHud(engine.scene());
      engine.Frame(1.0f / 60.0f);
      platform.FinishGpu();
      platform.EndFrame();
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      state.SetIterationTime(s);
      ms.push_back(s * 1000.0);
    }
  }
  bench::ReportFrameQuantiles(state, ms);
}
BENCHMARK(BM_BootToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(8, 1));

}  // namespace
