#pragma once
// Plays a level of an assets folder (shipped or a broken copy) the way a player's first launch
// would, the bot steering through the injected pointer, and says whether the level ended: its
// results were shown and their button loaded the next scene (or the same one again).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/BuildListRules.h"
#include "game/core/GameController.h"
#include "tests/common/BrokenCopy.h"

namespace brokencopy {

struct Played {
  bool ended = false;      // results shown, then the next scene loaded
  int frames = 0;          // frames run until then, or the whole budget
  std::string phase;       // where the level stood when play stopped
  std::string loadError;   // a scene the game asked for could not be built
  int errorsLogged = 0;    // error lines logged during play
  std::string firstError;  // the first of them, for the failure message
};

inline int CurrentPhase() {
  const game::GameController* gc = game::GameController::Instance();
  return gc ? static_cast<int>(gc->CurrentGameState()) : -1;
}

// Build index `level` of the assets under `root`, stored as the level to play next, from a
// fresh data folder. Five minutes of play at 60 frames a second are more than any shipped
// level needs (the longest takes under two).
inline Played PlayToEnd(const std::filesystem::path& root, int level, int frameBudget = 60 * 60 * 5,
                        std::uint64_t seed = 1) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr int kResults = static_cast<int>(game::GameController::GameState::Endgame) + 1;
  const std::filesystem::path data = datatest::FreshDir("data");
  eng::Log::SetEcho(false);
  eng::LogCapture log;
  eng::SetAssetsRoot(root);
  eng::SetDataDirectory(data);
  game::RegisterAllComponents(eng::ComponentRegistry::Global());
  eng::Random::Seed(seed);
  eng::Progress().SetInts({{"GLOBAL_LEVEL", level}, {"CURRENT_LEVEL", level}});

  Played out;
  {
    eng::Engine engine;
    engine.SetSceneProvider(eng::MakeSceneProvider(root));
    game::Autoplay::Begin(engine);
    bool sawResults = false;
    std::uint64_t setAtResults = 0;
    if (engine.LoadScene(0)) {
      for (; out.frames < frameBudget; ++out.frames) {
        engine.Frame(kFrame);
        if (!engine.lastLoadError().empty()) {
          out.loadError = engine.lastLoadError();
          break;
        }
        if (!sawResults && CurrentPhase() == kResults) {
          sawResults = true;
          setAtResults = engine.scenesSet();
        }
        if (sawResults && engine.scenesSet() != setAtResults) {
          out.ended = true;
          break;
        }
      }
    } else {
      out.loadError = engine.lastLoadError().empty() ? "the boot scene did not load" : engine.lastLoadError();
    }
    out.phase = game::GameController::PhaseName(CurrentPhase());
  }
  for (const eng::LogLine& line : log.lines()) {
    if (line.level != eng::LogLevel::Error) continue;
    if (out.errorsLogged++ == 0) out.firstError = line.text;
  }
  eng::SetDataDirectory(std::nullopt);
  std::filesystem::remove_all(data);
  return out;
}

// What the game owes a player for any data it accepts: a copy --validate refuses is fine; a
// copy it accepts must play to its end, without an error a frame on the way. The whole copy
// is checked, as --validate does: an edit to a template is judged in every level using it.
inline void ExpectRefusedOrPlaysToEnd(const BrokenCopy& copy, const std::string& scene, int level,
                                      int frameBudget = 60 * 60 * 5) {
  game::RegisterAllComponents(eng::ComponentRegistry::Global());
  const std::vector<std::string> refused =
      eng::ValidateData(copy.root(), {}, eng::ComponentRegistry::Global(), game::build_rules::DataChecks());
  if (!refused.empty()) return;
  const Played played = PlayToEnd(copy.root(), level, frameBudget);
  EXPECT_TRUE(played.ended) << scene << " passes --validate but does not end: after " << played.frames
                            << " frames it is still in " << played.phase
                            << (played.loadError.empty() ? "" : ", a load failed: " + played.loadError);
  EXPECT_LT(played.errorsLogged, 10) << scene << " logs " << played.errorsLogged
                                     << " errors on the way, the first: " << played.firstError;
}

}  // namespace brokencopy
