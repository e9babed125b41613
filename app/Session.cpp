#include "app/Session.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/Registry.h"
#include "game/core/GameComponents.h"

namespace app {
namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void RegisterEverything() {
  eng::ComponentRegistry& r = eng::ComponentRegistry::Global();
  game::RegisterGameComponents(r);
}
}  // namespace

int Validate(const std::filesystem::path& assets, const std::vector<std::string>& paths) {
  RegisterEverything();
  eng::Log::SetEcho(false);
  const std::vector<std::string> errors = eng::ValidateData(assets, paths);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "%zu problem%s found\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
  }
  std::fprintf(stdout, "all data files are good\n");
  return 0;
}

int Play(const std::filesystem::path& assets, const Options& options) {
  std::string error;
  const auto dataDir = eng::ResolveDataDir(options.dataDir, error);
  if (!dataDir) {
    std::fprintf(stderr, "scrap-rumble: %s\n", error.c_str());
    return 1;
  }
  eng::SetAssetsRoot(assets);
  eng::SetDataDirectory(*dataDir);
  if (options.resetProgress) eng::Progress().DeleteAll();
  eng::Random::Seed(options.seed ? *options.seed
                                 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  RegisterEverything();

  eng::Engine engine;
  engine.SetSceneProvider(eng::MakeSceneProvider(assets));
  if (!engine.LoadScene(options.scene)) return 1;

  const bool headless = options.headless || true;  // the window arrives with the renderer
  if (headless) {
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      engine.Frame(kHeadlessFrameTime);
      if (engine.quitRequested()) break;
    }
  }
  return 0;
}

}  // namespace app
