#pragma once
// Plays a level of an assets folder (shipped or a broken copy) the way a player's first launch
// would, the bot steering through the injected pointer, and says whether the level ended: its
// results were shown and their button loaded the next scene (or the same one again).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/BuildListRules.h"
#include "game/core/GameController.h"
#include "tests/common/BrokenCopy.h"
#include "tests/common/GameFixture.h"

namespace brokencopy {

struct Played {
  bool ended = false;      // results shown, then the next scene loaded
  int frames = 0;          // frames run until then, or the whole budget
  std::string phase;       // where the level stood when play stopped
  std::string loadError;   // a scene the game asked for could not be built
  int errorsLogged = 0;    // error lines logged during play
  std::string firstError;  // the first of them, for the failure message
};

inline int CurrentPhase(eng::Engine& engine) {
  const game::GameController* gc = game::GameController::Instance(engine);
  return gc ? static_cast<int>(gc->CurrentGameState()) : -1;
}

// Build index `level` of the assets under `root`, stored as the level to play next, from a
// fresh data folder. Five minutes of play at 60 frames a second are more than any shipped
// level needs (the longest takes under two).
inline Played PlayToEnd(const std::filesystem::path& root, int level, int frameBudget = 60 * 60 * 5,
                        std::uint64_t seed = 1) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr int kResults = static_cast<int>(game::GameController::GameState::Endgame) + 1;
  eng::Logger logger;  // the engine's, for every line of the play
  logger.SetEcho(false);
  eng::LogCapture log(logger);

  Played out;
  {
    testcommon::GameFixture fixture(root, &logger);
    fixture.StoreLevel(level, level);
    eng::Engine& engine = fixture.engine();
    engine.SeedRandom(seed);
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
        if (!sawResults && CurrentPhase(engine) == kResults) {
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
    out.phase = game::GameController::PhaseName(CurrentPhase(engine));
  }
  for (const eng::LogLine& line : log.lines()) {
    if (line.level != eng::LogLevel::Error) continue;
    if (out.errorsLogged++ == 0) out.firstError = line.text;
  }
  return out;
}

// Every message of --validate over the whole copy, the game's own checks included: an edit
// to a template is judged in every level that uses it.
inline std::vector<std::string> ValidateWhole(const BrokenCopy& copy) {
  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);
  return eng::ValidateData(copy.root(), {}, registry, game::build_rules::DataChecks());
}

inline void ExpectPlaysToEnd(const BrokenCopy& copy, const std::string& scene, int level, int frameBudget) {
  const Played played = PlayToEnd(copy.root(), level, frameBudget);
  EXPECT_TRUE(played.ended) << scene << " passes --validate but does not end: after " << played.frames
                            << " frames it is still in " << played.phase
                            << (played.loadError.empty() ? "" : ", a load failed: " + played.loadError);
  EXPECT_LT(played.errorsLogged, 10) << scene << " logs " << played.errorsLogged
                                     << " errors on the way, the first: " << played.firstError;
}

// What the game owes a player for any data it accepts: a copy --validate refuses is fine; a
// copy it accepts must play to its end, without an error a frame on the way.
inline void ExpectRefusedOrPlaysToEnd(const BrokenCopy& copy, const std::string& scene, int level,
                                      int frameBudget = 60 * 60 * 5) {
  if (ValidateWhole(copy).empty()) ExpectPlaysToEnd(copy, scene, level, frameBudget);
}

// A row of a table of broken copies, for ExpectBrokenCopy.
struct CopyCase {
  const char* name;
  std::vector<Edit> edits;
  std::string scene;
  int level;
  // The start of the message that refuses it (file: JSON path: what); empty: it must play to its end.
  std::string refusedWith;
};
inline void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }
inline std::string CaseName(const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; }

// One row of a table of broken copies: the shipped assets changed by `edits`, played as build
// index `level` (`scene`). With `refusedWith`, --validate must refuse the copy with a message
// that begins so (file: JSON path: what); without, the copy sits at the edge of what the game
// allows, so --validate must pass it and the level must play to its end.
inline void ExpectBrokenCopy(const std::vector<Edit>& edits, const std::string& scene, int level,
                             const std::string& refusedWith, int frameBudget = 60 * 60 * 5) {
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  ASSERT_NO_FATAL_FAILURE(copy.Apply(edits));
  const std::vector<std::string> messages = ValidateWhole(copy);
  std::string all;
  bool found = false;
  for (const std::string& m : messages) {
    all += "\n  " + m;
    found = found || (!refusedWith.empty() && m.rfind(refusedWith, 0) == 0);
  }
  if (refusedWith.empty()) {
    ASSERT_TRUE(messages.empty()) << "a copy at the edge of what the game allows is refused:" << all;
    ExpectPlaysToEnd(copy, scene, level, frameBudget);
    return;
  }
  EXPECT_TRUE(found) << "wanted a message beginning\n  " << refusedWith << "\ngot:" << (all.empty() ? " none" : all);
}

}  // namespace brokencopy
