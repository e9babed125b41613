// The results screen of the shipped level 2 drawn offscreen at 540x960: fifty rows with
// portraits scrolling to the player's row, then pulsing, over the level behind it.
// SR_BENCH_PICTURE=file.png also saves the last frame, to look at what was measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/common/FrameTiming.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/AllComponents.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameController.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

// Level 2 loaded and sent straight to its results after a won battle.
void OpenResults(eng::Engine& engine) {
  if (!engine.LoadScene(2)) throw std::runtime_error("level 2 did not load: " + engine.lastLoadError());
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  game::BattleUIController::Require().GetHPs() = {3, 0};
  game::GameController& gc = game::GameController::Require();
  gc.SetGameState(game::GameController::GameState::Endgame);
  gc.NextGameState();
}

void BM_ResultsFrameDrawn(benchmark::State& state) {
  eng::Log::SetEcho(false);
  const fs::path data = fs::temp_directory_path() / ("sr-bench-results-" + std::to_string(::getpid()));
  fs::create_directories(data);
  eng::SetAssetsRoot(SR_SOURCE_ASSETS);
  eng::SetDataDirectory(data);
  game::RegisterAllComponents(eng::ComponentRegistry::Global());
  eng::Random::Seed(7);
  {
    eng::Engine engine;
    eng::Platform platform;
    eng::PlatformOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    std::string error;
    if (!platform.Open(options, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine.System<eng::Renderer>();
    engine.System<eng::UiSystem>();
    engine.SetSceneProvider(eng::MakeSceneProvider(SR_SOURCE_ASSETS));
    OpenResults(engine);
    bench::TimeFrames(state, [&] {
      engine.Frame(kDt);
      platform.FinishGpu();
      platform.EndFrame();
    });
    if (const char* picture = std::getenv("SR_BENCH_PICTURE")) {
      engine.Frame(kDt);
      platform.FinishGpu();
      std::string failed;
      if (!eng::WritePng(picture, 540, 960, eng::ReadFramebuffer(540, 960), failed)) state.SkipWithError(failed.c_str());
    }
  }
  eng::SetDataDirectory(std::nullopt);
  fs::remove_all(data);
}
// 300 frames: the grow-in and the three-second scroll, then the pulse.
BENCHMARK(BM_ResultsFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
