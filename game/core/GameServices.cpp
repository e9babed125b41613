#include "game/core/GameServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/SettingsStore.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialClient.h"

namespace game {

void ProvideServices(eng::Engine& engine, eng::DataPaths paths) {
  const eng::DataPaths& provided = engine.Provide<eng::DataPaths>(std::move(paths));
  if (const auto& dir = provided.dataDir()) {
    engine.Provide<eng::ProgressStore>(*dir);
    engine.Provide<eng::SettingsStore>(*dir);
  } else {
    eng::Log::Warning("progress is kept in memory only: no data directory is set");
    engine.Provide<eng::ProgressStore>();
    engine.Provide<eng::SettingsStore>();
  }
  engine.Provide<eng::AnalyticsClient>();
  engine.Provide<eng::SocialClient>();
}

}  // namespace game
