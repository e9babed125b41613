#pragma once
// An engine set up the way the game sets one up, for tests that play the shipped levels (or a
// copy of them): the game's components registered, its services provided over the assets and a
// scratch data folder of its own, its scenes read from those assets. Nothing outside the
// fixture is changed, and its destructor ends the engine and removes the folder, so a failed
// assertion leaves nothing behind for the next test.
//
//   testcommon::GameFixture fixture;
//   fixture.StoreLevel(2, 2);
//   ASSERT_TRUE(fixture.engine().LoadScene(2));
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/Registry.h"
#include "engine/data/SettingsStore.h"
#include "game/AllComponents.h"
#include "game/core/GameServices.h"
#include "game/core/GameSystems.h"
#include "game/core/LevelManager.h"

namespace testcommon {

class GameFixture {
 public:
  // Every engine of the fixture (a relaunch too) writes to one log, kept quiet on stderr: the
  // fixture's own, or `log` when given (kept by the caller, so its lines outlive the fixture).
  explicit GameFixture(std::filesystem::path assets = SR_SOURCE_ASSETS, eng::Logger* log = nullptr)
      : assets_(std::move(assets)), log_(log) {
    std::string dir = (std::filesystem::path(::testing::TempDir()) / "sr-game-XXXXXX").string();
    if (!::mkdtemp(dir.data())) throw std::runtime_error("cannot make a scratch data folder " + dir);
    dataDir_ = dir;
    ownLog_.SetEcho(false);
    game::RegisterAllComponents(registry_);
    Launch();
  }
  ~GameFixture() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  eng::Engine& engine() { return *engine_; }
  eng::Logger& log() { return log_ ? *log_ : ownLog_; }
  const eng::ComponentRegistry& registry() const { return registry_; }
  eng::ProgressStore& progress() const { return engine_->Service<eng::ProgressStore>(); }
  eng::SettingsStore& settings() const { return engine_->Service<eng::SettingsStore>(); }
  const std::filesystem::path& assets() const { return assets_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // The engine ended and a new one started over the same folders, as the next launch finds them.
  eng::Engine& Relaunch() {
    engine_.reset();
    Launch();
    return *engine_;
  }

  // The player's level and the level scene to play next, stored together as a win stores them.
  void StoreLevel(int global, int current) {
    progress().SetInts({{game::LevelManager::GLOBAL_LEVEL, global}, {game::LevelManager::CURRENT_LEVEL, current}});
  }
  int StoredGlobal() const { return progress().GetInt(game::LevelManager::GLOBAL_LEVEL); }
  int StoredCurrent() const { return progress().GetInt(game::LevelManager::CURRENT_LEVEL); }

 private:
  // Everything a launch sets up, in one place.
  void Launch() {
    engine_ = std::make_unique<eng::Engine>(log());
    game::ProvideServices(*engine_, eng::DataPaths(assets_, dataDir_));
    game::AddGameSystems(*engine_, game::Drawing::Headless);
    engine_->SetSceneProvider(eng::MakeSceneProvider(assets_, registry_));
  }

  std::filesystem::path assets_;
  std::filesystem::path dataDir_;
  eng::Logger* log_;
  eng::Logger ownLog_;
  eng::ComponentRegistry registry_;  // outlives every engine it builds scenes for
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testcommon
