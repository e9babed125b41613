// The UI pass on a busy canvas: 120 labelled panels, offscreen at 540x960.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/common/FrameTiming.h"
#include "bench/common/Smoke.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace eng;

constexpr int kColumns = 6;
constexpr int kRows = 20;  // 120 panels
const char* const kPanelPicture = "bench/panel.png";

// A soft vertical gradient, so a pictured panel samples something that is not flat.
std::vector<std::uint8_t> PanelPixels(int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(40 + y * 2);
      p[1] = static_cast<std::uint8_t>(60 + y * 2);
      p[2] = 160;
      p[3] = 230;
    }
  return rgba;
}

// A grid of panels, each an image with a text label as its child, as a shop or a
// leaderboard page would have them. Pictured panels all share one picture.
void BuildPanels(Scene& scene, bool pictured) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  const Vec2 size(170.0f, 88.0f);
  for (int i = 0; i < kColumns * kRows; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    SceneObject& panel = scene.CreateObject("Panel", &canvas.transform());
    UiRect& rect = panel.AddComponent<UiRect>();
    rect.SetSize(size);
    rect.SetAnchor(Vec2(0.5f));
    panel.transform().SetLocalPosition(
        Vec3((static_cast<float>(col) - 2.5f) * 178.0f, (9.5f - static_cast<float>(row)) * 94.0f, 0.0f));
    Image& image = panel.AddComponent<Image>();
    image.SetColor(Color(0.12f, 0.16f, 0.27f, 0.9f));
    image.SetCornerRadius(16.0f);
    if (pictured) image.SetPicture({kPanelPicture});

    SceneObject& label = scene.CreateObject("Label", &panel.transform());
    UiRect& labelRect = label.AddComponent<UiRect>();
    labelRect.SetSize(size);
    labelRect.SetAnchor(Vec2(0.5f));
    Text& text = label.AddComponent<Text>();
    text.SetText("Part " + std::to_string(i + 1));
    text.SetFontSize(32.0f);
  }
}

PlatformOptions Offscreen() {
  PlatformOptions o;
  o.offscreen = true;
  o.width = 540;
  o.height = 960;
  return o;
}

// One full frame of a scene with no camera (the renderer only clears) under the canvas:
// batch building, upload, the UI's draw calls, GPU finished, swap. The argument picks
// plain-colour panels (0) or panels showing one shared picture (1).
void BM_UiPanelsFrame(benchmark::State& state) {
  Engine engine;
  engine.log().SetEcho(false);
  Platform platform(engine);
  std::string error;
  if (!platform.Open(Offscreen(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.AddSystem<Input>();
  engine.AddSystem<Renderer>();
  UiSystem& ui = engine.AddSystem<UiSystem>();
  const bool pictured = state.range(0) != 0;
  if (pictured) ui.pictures().Add(kPanelPicture, 32, 32, PanelPixels(32));
  BuildPanels(engine.scene(), pictured);
  for (int i = 0; i < 10; ++i) {  // warm up: the atlas fills and textures upload on first use
    engine.Frame(1.0f / 60.0f);
    platform.FinishGpu();
    platform.EndFrame();
  }
  bench::TimeFrames(state, [&] {
    engine.Frame(1.0f / 60.0f);
    platform.FinishGpu();
    platform.EndFrame();
  });
  state.counters["ui_draws"] = ui.stats().drawCalls;
  state.counters["quads"] = static_cast<double>(ui.batch().quadCount());
}
BENCHMARK(BM_UiPanelsFrame)
    ->ArgName("pictured")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Sized(3.0, 0.001));

// The CPU half alone: walking the canvas and building this frame's quads, headless.
void BM_UiPanelsBatch(benchmark::State& state) {
  Engine engine;
  engine.log().SetEcho(false);
  engine.screen().width = 540;
  engine.screen().height = 960;
  engine.AddSystem<Input>();
  UiSystem& ui = engine.AddSystem<UiSystem>();
  BuildPanels(engine.scene(), false);
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) benchmark::DoNotOptimize(ui.BuildBatch().quadCount());
  state.counters["commands"] = static_cast<double>(ui.batch().commands().size());
}
BENCHMARK(BM_UiPanelsBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
