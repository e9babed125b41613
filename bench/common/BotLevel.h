#pragma once
// A shipped level played by the bot, for benchmarks that time a moment of real play: the
// data folder is a fresh temporary one, the seed fixed, and the level is played (untimed)
// until the moment the benchmark wants.
//
//   eng::Engine engine;
//   bench::BotLevel level(engine, 2);
//   game::AddGameSystems(engine, game::Drawing::Headless);
//   level.Start(engine);
//   level.PlayUntil(engine, [&] { return bench::BotLevel::Phase(engine) == kFighting; }, 60 * 120);
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "game/AllComponents.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "game/core/GameServices.h"
#include "game/sound/GameSounds.h"

namespace bench {

class BotLevel {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  // Sets up the engine's services, before its systems are made.
  BotLevel(eng::Engine& engine, int level, std::uint64_t seed = 7) : level_(level) {
    engine.log().SetEcho(false);
    dataDir_ = std::filesystem::temp_directory_path() / ("sr-bench-level-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    game::ProvideServices(engine, eng::DataPaths(SR_SOURCE_ASSETS, dataDir_));
    game::RegisterAllComponents(registry_);
    engine.SeedRandom(seed);
    // Played as the stored next level, so its results go on as they would in the game.
    engine.Service<eng::ProgressStore>().SetInts({{"GLOBAL_LEVEL", level}, {"CURRENT_LEVEL", level}});
  }
  ~BotLevel() { std::filesystem::remove_all(dataDir_); }
  BotLevel(const BotLevel&) = delete;
  BotLevel& operator=(const BotLevel&) = delete;

  // Puts the bot in and loads the level.
  void Start(eng::Engine& engine) {
    engine.SetSceneProvider(eng::MakeSceneProvider(SR_SOURCE_ASSETS, registry_));
    bot_ = &game::Autoplay::Begin(engine);
    // Sound set up as the game sets it, with an output taking commands, so every sound a
    // level starts goes its whole way in the frames measured.
    eng::Audio& audio = engine.System<eng::Audio>();
    game::RegisterGameSounds(audio);
    audio.UseCallerOutput();
    audio.FinishClips();  // made during the load, as in the game, not in a measured frame
    Load(engine);
  }
  void Load(eng::Engine& engine) {
    if (!engine.LoadScene(level_))
      throw std::runtime_error("level " + std::to_string(level_) + " did not load: " + engine.lastLoadError());
  }
  // Plays frames until `done` holds; an error names how far the level got.
  void PlayUntil(eng::Engine& engine, const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return;
      engine.Frame(kDt);
    }
    if (!done())
      throw std::runtime_error("level " + std::to_string(level_) + " stood at phase " +
                               game::GameController::PhaseName(Phase(engine)) + " after " + std::to_string(maxFrames) +
                               " frames");
  }

  // The phase counter of the level now loaded, -1 when none is.
  static int Phase(eng::Engine& engine) {
    const game::GameController* gc = game::GameController::Instance(engine);
    return gc ? static_cast<int>(gc->CurrentGameState()) : -1;
  }
  game::Autoplay& bot() { return *bot_; }

 private:
  int level_;
  std::filesystem::path dataDir_;
  eng::ComponentRegistry registry_;  // levels load through it: every frame that may load one runs while it lives
  game::Autoplay* bot_ = nullptr;
};

}  // namespace bench
