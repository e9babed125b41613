// Renders the demo arena offscreen to a PNG: render_demo [out.png] [width height]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DemoArena.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "arena.png";
  eng::PlatformOptions options;
  options.offscreen = true;
  // The size counts only as a pair: a width given without a height is ignored and the
  // PlatformOptions defaults stay.
  if (argc > 3) {
    options.width = std::atoi(argv[2]);
    options.height = std::atoi(argv[3]);
  }
  eng::Engine engine;
  eng::Platform platform(engine);
  std::string error;
  if (!platform.Open(options, error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  engine.AddSystem<eng::Input>();
  engine.AddSystem<eng::Renderer>();
  engine.AddSystem<eng::UiSystem>();
  demo::Arena arena = demo::BuildArena(engine.scene());
  demo::BuildHud(engine.scene());
  constexpr int kFrames = 40;
  for (int f = 0; f < kFrames; ++f) {
    // Frame 28 of 0 to 39: the bursts then get twelve steps of 1/60 s, so the picture catches them
    // about 0.2 s old.
    if (f == kFrames - 12)
      for (eng::ParticleEffect* e : arena.bursts) e->Play();
    demo::Animate(arena, static_cast<float>(f) / 60.0f);
    engine.Frame(1.0f / 60.0f);
    // Requested on the last frame only, after it is drawn and before EndFrame closes it.
    if (f == kFrames - 1) platform.SaveScreenshot(out);
    platform.EndFrame();
  }
  // A failed save shows up only as this non-empty text, so the path reaches stdout only when no
  // error was recorded.
  if (!platform.lastScreenshotError().empty()) {
    std::fprintf(stderr, "render_demo: %s\n", platform.lastScreenshotError().c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
