#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Replay.h"
#include "engine/core/Engine.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "tests/common/GameFixture.h"

// The running game's state has one owner, its engine: two games in one process, their frames
// taken in turn, play exactly as each plays alone.
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameBudget = 60 * 60 * 3;

struct Outcome {
  bool ended = false;  // results shown, then the next level loaded
  int frames = 0;
  std::uint64_t atResults = 0;  // the state hash as the results came up: the level as played
  std::uint64_t hash = 0;       // and at the end, the next level loaded
  std::string progress;         // progress.json as the game left it
  bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << (o.ended ? "ended" : "not ended") << " after " << o.frames << " frames, hashes " << std::hex << o.atResults
      << " at the results and " << o.hash << std::dec << " at the end, progress " << o.progress;
}

// The bot's game of one stored level in an engine of its own, from a fresh data folder.
class BotGame {
 public:
  BotGame(int level, std::uint64_t seed) {
    fixture_.StoreLevel(level, level);
    eng::Engine& engine = fixture_.engine();
    engine.SeedRandom(seed);
    game::Autoplay::Begin(engine);
    running_ = engine.LoadScene(0);
  }

  // One frame; false once the level has ended or the budget is spent.
  bool Step() {
    if (!running_) return false;
    eng::Engine& engine = fixture_.engine();
    engine.Frame(kFrame);
    ++out_.frames;
    const game::GameController* gc = game::GameController::Instance(engine);
    if (!sawResults_ && gc && static_cast<int>(gc->CurrentGameState()) > kFight) {
      sawResults_ = true;
      setAtResults_ = engine.scenesSet();
      out_.atResults = app::GameStateHash(engine);
    }
    out_.ended = sawResults_ && engine.scenesSet() != setAtResults_;
    running_ = !out_.ended && out_.frames < kFrameBudget;
    return running_;
  }

  Outcome Result() {
    out_.hash = app::GameStateHash(fixture_.engine());
    std::ifstream in(fixture_.dataDir() / "progress.json");
    std::stringstream text;
    text << in.rdbuf();
    out_.progress = text.str();
    return out_;
  }

 private:
  static constexpr int kFight = static_cast<int>(game::GameController::GameState::FightingState);
  testcommon::GameFixture fixture_;
  Outcome out_;
  bool running_ = false;
  bool sawResults_ = false;
  std::uint64_t setAtResults_ = 0;
};

Outcome PlayAlone(int level, std::uint64_t seed) {
  BotGame game(level, seed);
  while (game.Step()) {
  }
  return game.Result();
}

}  // namespace

TEST(TwoGamesTest, TwoEnginesPlayingInTurnEachEndAsItsGameDoesAlone) {
  const Outcome levelTwo = PlayAlone(2, 5);
  const Outcome levelFour = PlayAlone(4, 9);
  ASSERT_TRUE(levelTwo.ended) << ::testing::PrintToString(levelTwo);
  ASSERT_TRUE(levelFour.ended) << ::testing::PrintToString(levelFour);
  ASSERT_NE(levelTwo.progress, levelFour.progress) << "two levels that end alike show nothing";
  ASSERT_NE(PlayAlone(2, 6).atResults, levelTwo.atResults) << "the hash must tell one game from another";

  BotGame first(2, 5), second(4, 9);
  for (bool a = true, b = true; a || b;) {
    if (a) a = first.Step();
    if (b) b = second.Step();
  }
  EXPECT_EQ(first.Result(), levelTwo);
  EXPECT_EQ(second.Result(), levelFour);
}
