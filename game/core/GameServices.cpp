/*
 * Gives the engine the data paths, stores and clients that the game later asks it for. The same
 * set of services is provided with or without a data directory, so code that uses the stores need
 * not know which case holds.
 */
#include "game/core/GameServices.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/MissingFieldNamer.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/SettingsStore.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialClient.h"

namespace game {

void ProvideServices(eng::Engine& engine, eng::DataPaths paths) {
  eng::InstallMissingFieldNamer(engine);
  // `paths` is moved from here, so the folder is read through the returned reference.
  const eng::DataPaths& provided = engine.Provide<eng::DataPaths>(std::move(paths));
  if (const auto& dir = provided.dataDir()) {
    engine.Provide<eng::ProgressStore>(engine.log(), *dir);
    engine.Provide<eng::SettingsStore>(engine.log(), *dir);
  } else {
    engine.log().Warning("progress is kept in memory only: no data directory is set");
    engine.Provide<eng::ProgressStore>(engine.log());
    engine.Provide<eng::SettingsStore>(engine.log());
  }
  engine.Provide<eng::AnalyticsClient>(engine.log());
  engine.Provide<eng::SocialClient>(engine.log());
}

}  // namespace game
