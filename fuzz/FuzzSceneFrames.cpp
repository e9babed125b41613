// A scene that passes the checks is built in a headless engine and played for three
// frames: whatever a checked file holds, building and the first frames must not crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"

namespace {
eng::DataLoader& Loader() {
  static eng::DataLoader* loader = [] {
    eng::Log::SetEcho(false);
    eng::SetAssetsRoot(SR_SOURCE_ASSETS);
    eng::SetDataDirectory(std::nullopt);  // progress in memory: nothing is written
    game::RegisterAllComponents(eng::ComponentRegistry::Global());
    return new eng::DataLoader(SR_SOURCE_ASSETS, eng::ComponentRegistry::Global());
  }();
  return *loader;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> messages;
  const auto recipe = Loader().LoadSceneText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", messages);
  if (!recipe) return 0;
  eng::Engine engine;
  auto scene = std::make_unique<eng::Scene>(recipe->name);
  recipe->build(*scene);
  engine.SetScene(std::move(scene));
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  return 0;
}
