#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/data/DataLoader.h"
#include "engine/data/ProgressStore.h"
#include "game/autoplay/Autoplay.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "tests/common/BrokenCopy.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {
constexpr int kTop = LevelManager::kLastLevelNumber;
constexpr int kShippedRivalBase = 10;  // templates/ui/battle_hud.json's _maxHP[1]

class StoredLevelLimitsTest : public ::testing::Test {
 protected:
  // A level scene's set-up over `global` and `current` as a launch finds them on disk.
  LevelManager& StartLevelOver(const std::string& global, int current) {
    const fs::path& dir = fixture.dataDir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "progress.json") << "{\"GLOBAL_LEVEL\": " << global << ", \"CURRENT_LEVEL\": " << current
                                         << "}";
    Engine& engine = fixture.Relaunch();
    engine.SetScene(std::make_unique<Scene>("level"));
    auto& lm = engine.scene().CreateObject("LevelManager").AddComponent<LevelManager>();
    engine.Frame(1.0f / 60.0f);
    return lm;
  }

  int Global() const { return fixture.StoredGlobal(); }
  int Current() const { return fixture.StoredCurrent(); }

  testcommon::GameFixture fixture;
};
}  // namespace

// Stored level numbers at and past the limits: what the level reads, what a win and a loss
// leave on disk, and how strong the rival is. Nothing wraps, and what is written reads back.
TEST_F(StoredLevelLimitsTest, StoredLevelsAtTheLimitsReadWinAndLoseWithinTheRange) {
  struct Case {
    const char* what;
    const char* stored;  // as progress.json holds it
    int reads;           // GLOBAL_LEVEL once the level's set-up ran
    int winStores;       // GLOBAL_LEVEL after a win (CURRENT_LEVEL 7 goes to 8)
    int rivalHitPoints;  // the shipped rival of 10 grown at that level
    const char* told;    // what the set-up says about the stored value, if anything
  };
  const Case cases[] = {
      {"the first level", "1", 1, 2, 12, nullptr},
      {"the top of the range", "999999", kTop, kTop, 999, nullptr},
      {"one past the top", "1000000", kTop, kTop, 999, "the level number 1000000 is past the last one, 999999"},
      {"the largest integer", "2147483647", kTop, kTop, 999, "the level number 2147483647 is past the last one"},
      {"past 32 bits", "5000000000", kTop, kTop, 999, "5000000000 is past the largest 32-bit integer"},
      {"a win at the largest integer wrapped by an earlier version", "-2147483648", kTop, kTop, 999,
       "is a win at the top that an earlier version wrapped around"},
      {"a negative level: the file is set aside, play starts over", "-3", 1, 2, 12,
       "/GLOBAL_LEVEL: expects a level of 1 to 999999, got the number -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log(fixture.log());
    LevelManager& lm = StartLevelOver(c.stored, 7);
    EXPECT_EQ(Global(), c.reads);
    EXPECT_EQ(LevelManager::PlayedLevel(fixture.progress()), c.reads);
    if (c.told)
      EXPECT_TRUE(log.ContainsSubstring(c.told)) << c.told;
    else
      EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(BattleUIController::RivalHitPoints(kShippedRivalBase, LevelManager::PlayedLevel(fixture.progress())),
              c.rivalHitPoints);
    const int currentRead = Current();

    lm.OnLose();
    EXPECT_EQ(Global(), c.reads) << "a loss stores nothing";
    EXPECT_EQ(Current(), currentRead);

    lm.OnWin();
    EXPECT_EQ(Global(), c.winStores);
    EXPECT_EQ(Current(), currentRead + 1);
    EXPECT_EQ(LevelManager::OutOfRange(LevelManager::GLOBAL_LEVEL, Global()), std::nullopt);
    // The next launch reads the file back as it was written.
    const ProgressStore next(fixture.log(), fixture.dataDir());
    EXPECT_EQ(next.GetInt(LevelManager::GLOBAL_LEVEL), c.winStores);
    EXPECT_EQ(next.GetInt(LevelManager::CURRENT_LEVEL), currentRead + 1);
  }
}

// The scene to play next at and past its limits: the boot's choice, and what a win stores.
TEST_F(StoredLevelLimitsTest, StoredScenesAtTheLimitsLoadALevelAndWinOnToOne) {
  struct Case {
    int stored;
    int boots;      // the scene the boot loads
    int winStores;  // CURRENT_LEVEL after that scene's set-up and a win
  };
  const Case cases[] = {{1, 1, 2}, {15, 15, 2}, {16, 1, 2}, {INT_MAX, 1, 2}, {0, 1, 2}, {-1, 1, 2}, {INT_MIN, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LevelManager& lm = StartLevelOver("3", c.stored);
    // The set-up stores the scene playing (here none, so level 1) in place of one out of range.
    EXPECT_EQ(LevelManager::StoredLevelScene(fixture.progress()), c.boots);
    lm.OnWin();
    EXPECT_EQ(Current(), c.winStores);
    EXPECT_EQ(LevelManager::OutOfRange(LevelManager::CURRENT_LEVEL, Current()), std::nullopt);
  }
}

TEST(StoredRangesTest, NameEachStoredNumbersRangeAndWhatFallsOutside) {
  const auto global = LevelManager::RangeOf(LevelManager::GLOBAL_LEVEL);
  const auto current = LevelManager::RangeOf(LevelManager::CURRENT_LEVEL);
  ASSERT_TRUE(global && current);
  EXPECT_EQ((std::pair{global->min, global->max}), (std::pair{1, 999999}));
  EXPECT_EQ((std::pair{current->min, current->max}), (std::pair{1, 15}));
  EXPECT_EQ(LevelManager::RangeOf("SOMETHING_ELSE").has_value(), false);

  EXPECT_EQ(LevelManager::OutOfRange("GLOBAL_LEVEL", 0), "GLOBAL_LEVEL 0 is outside 1 to 999999");
  EXPECT_EQ(LevelManager::OutOfRange("GLOBAL_LEVEL", 4294967296LL), "GLOBAL_LEVEL 4294967296 is outside 1 to 999999");
  EXPECT_EQ(LevelManager::OutOfRange("CURRENT_LEVEL", 16), "CURRENT_LEVEL 16 is outside 1 to 15");
  EXPECT_EQ(LevelManager::OutOfRange("GLOBAL_LEVEL", 999999), std::nullopt);
  EXPECT_EQ(LevelManager::OutOfRange("CURRENT_LEVEL", 1), std::nullopt);
  EXPECT_EQ(LevelManager::OutOfRange("SOMETHING_ELSE", -7), std::nullopt);
}

// The shipped growth holds up to the cap, and no level, stored or not, gives a rival a
// negative or wrapped count.
TEST(RivalGrowthTest, KeepsTheShippedBonusAndSaturatesAtTheCap) {
  struct Case {
    int base, level, hitPoints;
  };
  const Case cases[] = {
      {10, 0, 10},    {10, 3, 14},     {10, 5, 18},        {11, 658, 998},  {11, 659, 999},
      {11, 660, 999}, {10, kTop, 999}, {99, INT_MAX, 999}, {1, INT_MIN, 1}, {1, 1431655765, 999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BattleUIController::RivalHitPoints(c.base, c.level), c.hitPoints) << c.base << " at level " << c.level;
  EXPECT_EQ(BattleUIController::RivalBonus(INT_MAX), INT_MAX);
  EXPECT_EQ(BattleUIController::RivalBonus(INT_MIN), INT_MIN);
}

namespace {
struct PlayedFromTheTop {
  bool won = false;
  int frames = 0;
  int global = 0, current = 0;
  std::string fileAfter;
};

// Boots the shipped game on a progress file as a player's disk holds it and lets the bot play
// until the results' button has loaded the next scene (or `frames` run out).
PlayedFromTheTop BootAndPlay(testcommon::GameFixture& fixture, int frames) {
  constexpr int kResults = static_cast<int>(GameController::GameState::Endgame) + 1;
  PlayedFromTheTop out;
  {
    Engine& engine = fixture.Relaunch();
    engine.SeedRandom(1);
    Autoplay::Begin(engine);
    EXPECT_TRUE(engine.LoadScene(0));
    bool sawResults = false;
    std::uint64_t setAtResults = 0;
    for (; out.frames < frames; ++out.frames) {
      engine.Frame(1.0f / 60.0f);
      const GameController* gc = GameController::Instance(engine);
      if (!sawResults && gc && static_cast<int>(gc->CurrentGameState()) == kResults) {
        sawResults = true;
        setAtResults = engine.scenesSet();
        out.won = BattleUIController::Require(engine).IsWin();
      }
      if (sawResults && engine.scenesSet() != setAtResults) break;
    }
  }
  out.global = fixture.StoredGlobal();
  out.current = fixture.StoredCurrent();
  out.fileAfter = datatest::ReadFile(fixture.dataDir() / "progress.json");
  return out;
}
}  // namespace

// The tutorial's rival cannot hurt the player, so the bot wears down even the strongest rival
// there: a win at the top level number keeps the player there, and the next launch takes the
// file as it is, reading and rewriting nothing.
TEST(TopLevelPlayTest, AWinAtTheTopLevelNumberStoresWhatTheNextLaunchReadsBackUnchanged) {
  testcommon::GameFixture fixture;
  const fs::path& data = fixture.dataDir();
  std::ofstream(data / "progress.json") << "{\"GLOBAL_LEVEL\": 999999, \"CURRENT_LEVEL\": 1}";

  LogCapture log(fixture.log());
  const PlayedFromTheTop first = BootAndPlay(fixture, 60 * 60 * 15);
  ASSERT_TRUE(first.won) << "after " << first.frames << " frames";
  EXPECT_EQ(first.global, kTop);
  EXPECT_EQ(first.current, 2);
  EXPECT_FALSE(log.ContainsSubstring("GLOBAL_LEVEL")) << "nothing about the level number is wrong";

  // The next launch, as far as the level's set-up and the start of its run.
  const PlayedFromTheTop next = BootAndPlay(fixture, 60 * 10);
  EXPECT_EQ(next.global, kTop);
  EXPECT_EQ(next.current, 2);
  EXPECT_EQ(next.fileAfter, first.fileAfter);
  EXPECT_FALSE(log.ContainsSubstring("GLOBAL_LEVEL"));
  EXPECT_FALSE(fs::exists(data / "progress.json.corrupt"));
}
