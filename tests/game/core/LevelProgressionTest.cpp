/*
 * Follows the player's progress through a fixture that gives each test its own data folder and an
 * engine to play in. Two stored numbers are involved: GLOBAL_LEVEL keeps counting wins, while
 * CURRENT_LEVEL names the scene to play and cycles. Tests usually write both with Store, start a
 * LevelManager with StartLevel, report wins or losses to it and read the numbers back. Store has
 * to come before StartLevel, since the manager's set-up reads and repairs what is stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "game/core/Analytics.h"
#include "game/core/LevelManager.h"
#include "game/core/Loader.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/common/GameEngine.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {
class LevelProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The running test's name goes into the path, so tests of this fixture do not share a folder.
    dir = fs::temp_directory_path() /
          ("sr-progress-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left behind, since TearDown would not have
    // run then.
    fs::remove_all(dir);
    fs::create_directories(dir);
    SetAssetsRoot(SR_SOURCE_ASSETS);
    SetDataDirectory(dir);
  }
  void TearDown() override {
    // The data directory is a setting outside the fixture, so it is cleared before the folder it
    // points to is deleted.
    SetDataDirectory(std::nullopt);
    fs::remove_all(dir);
  }
  // An empty optional leaves its key absent, which is a different case from a stored 0. Deleting
  // first keeps the values of an earlier loop pass out of the next one.
  void Store(std::optional<int> global, std::optional<int> current) {
    Progress().DeleteAll();
    if (global) Progress().SetInt(LevelManager::GLOBAL_LEVEL, *global);
    if (current) Progress().SetInt(LevelManager::CURRENT_LEVEL, *current);
  }
  // The manager belongs to the current scene, so the returned reference must not be used after
  // SetScene replaces that scene.
  LevelManager& StartLevel() {
    auto& lm = engine.scene().CreateObject("LevelManager").AddComponent<LevelManager>();
    engine.Frame(1.0f / 60.0f);  // first activation: the set-up
    return lm;
  }
  std::vector<std::string> Events() const { return testcommon::AnalyticsEvents(dir); }
  int Global() const { return Progress().GetInt(LevelManager::GLOBAL_LEVEL); }
  int Current() const { return Progress().GetInt(LevelManager::CURRENT_LEVEL); }

  fs::path dir;
  test_support::GameEngine engine;
};
}  // namespace

TEST_F(LevelProgressionTest, SetUpAndWinsFollowTheProgressionTable) {
  struct Case {
    const char* what;
    std::optional<int> global, current;
    int wins;
    int expectGlobal, expectCurrent;
  };
  // Scenes run 1 to 15 once and then repeat from 2. A win at 15/15 gives global 16 and scene 2; by
  // global 29 the cycle is at scene 15 again, so the next win gives 30 and 2. A global below 1
  // resets both numbers, while a bad scene number alone leaves global as it was: 3 with -1 becomes
  // 3 with 1.
  const Case cases[] = {
      {"fresh install", std::nullopt, std::nullopt, 0, 1, 1},
      {"first win", std::nullopt, std::nullopt, 1, 2, 2},
      {"win on the last scene wraps to 2", 15, 15, 1, 16, 2},
      {"later levels cycle 2..15", 29, 15, 1, 30, 2},
      {"GLOBAL 0 resets both, whatever CURRENT said", 0, 7, 0, 1, 1},
      {"a negative level is corrupt: start afresh", -4, 9, 0, 1, 1},
      {"a stored scene past the levels wraps on the next win", 5, 40, 1, 6, 2},
      {"a stored scene 0 plays level 1, and its win goes on to level 2", 3, 0, 1, 4, 2},
      {"no stored scene plays level 1, and its win goes on to level 2", 3, std::nullopt, 1, 4, 2},
      {"a scene that names none is stored as the one playing", 3, -1, 0, 3, 1},
  };
  for (const auto& c : cases) {
    Store(c.global, c.current);
    // A new scene drops the previous case's manager; otherwise the next one would be a duplicate
    // singleton and be removed.
    engine.SetScene(std::make_unique<Scene>("level"));
    LevelManager& lm = StartLevel();
    for (int i = 0; i < c.wins; ++i) lm.OnWin();
    EXPECT_EQ(Global(), c.expectGlobal) << c.what;
    EXPECT_EQ(Current(), c.expectCurrent) << c.what;
  }
}

TEST_F(LevelProgressionTest, ALossChangesNothingAndTheButtonReloadsTheSameScene) {
  Store(3, 3);
  LevelManager& lm = StartLevel();
  lm.OnLose();
  EXPECT_EQ(Global(), 3);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(LevelManager::StoredLevelScene(), 3);
}

TEST_F(LevelProgressionTest, TheBootOpensTheStoredSceneOrLevelOneWhenItNamesNone) {
  struct Case {
    std::optional<int> current;
    int scene;
  };
  // The values sit on both sides of the valid range: 15 is the last scene accepted, while 16, 0,
  // -2 and an absent key fall back to 1.
  for (const Case c : {Case{std::nullopt, 1}, Case{7, 7}, Case{15, 15}, Case{0, 1}, Case{16, 1}, Case{-2, 1}}) {
    Store(1, c.current);
    EXPECT_EQ(LevelManager::StoredLevelScene(), c.scene) << (c.current ? *c.current : -1);
  }

  // The boot routine: 60 fps, one second, then the stored scene.
  Store(0, 7);
  int loaded = -1;
  // The provider records the requested index and answers with an empty scene, so no level file is
  // loaded. The global level stored just above is 0, and the boot still asks for scene 7.
  engine.SetSceneProvider([&](int index, std::string&) -> std::optional<SceneRecipe> {
    loaded = index;
    return SceneRecipe{"level", [](Scene&) {}};
  });
  engine.scene().CreateObject("Loader").AddComponent<Loader>();
  // Sixty steps of 1/60 s add up to about the whole second without triggering the load; the frame
  // after them does.
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  EXPECT_EQ(loaded, -1) << "still waiting its second";
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(loaded, 7);
}

TEST_F(LevelProgressionTest, EventsOfAWonAndALostLevelArriveInOrderWithTheLevelBeforeTheIncrement) {
  SceneObject& a = engine.scene().CreateObject("Analytics");
  a.AddComponent<Analytics>();
  EXPECT_EQ(&a.scene(), &engine.persistentScene()) << "kept across loads";

  LevelManager& lm = StartLevel();
  lm.OnGameStart();
  lm.OnWin();
  // Analytics sits in the persistent scene, so replacing the level scene leaves it reporting for
  // the next manager. The folder started empty, so the first win reports level 1 and the second
  // manager begins at 2. A loss does not advance the count, which is why level 2 starts twice.
  engine.SetScene(std::make_unique<Scene>("next"));
  LevelManager& next = StartLevel();
  next.OnGameStart();
  next.OnLose();
  next.OnGameStart();
  EXPECT_EQ(Events(), (std::vector<std::string>{"level:1:start", "level:1:complete", "level:2:start", "level:2:fail",
                                                "level:2:start"}));
  EXPECT_EQ(Analytics::TutorEventName(TutorState::something), "tutor:something");
}

// No Analytics object is created here, so the calls have nothing to report to, yet the win still
// moves the level from 1 to 2.
TEST_F(LevelProgressionTest, WithoutAnalyticsTheReportIsSkippedAndProgressionGoesOn) {
  LevelManager& lm = StartLevel();
  lm.OnGameStart();
  lm.OnWin();
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Global(), 2);
}

TEST_F(LevelProgressionTest, AStoredLevelBelowOneIsReportedAndItsFileKeptBeforeStartingAfresh) {
  for (const int level : {-5, 0}) {
    Store(level, 9);
    // Removes the copy kept by the previous pass, so the second level cannot succeed on the first
    // one's file.
    fs::remove(dir / "progress.json.corrupt");
    LogCapture log;
    engine.SetScene(std::make_unique<Scene>("level"));
    StartLevel();
    EXPECT_EQ(Global(), 1);
    EXPECT_EQ(Current(), 1);
    EXPECT_TRUE(
        log.ContainsSubstring("/GLOBAL_LEVEL: expects a level of 1 to 999999, got the number " + std::to_string(level)))
        << level;
    // The kept copy still holds the rejected level and scene 9 while the store already reads 1 and
    // 1, so it was taken before the reset. Comparing parsed JSON ignores key order and spacing.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir / "progress.json.corrupt")),
              (nlohmann::json{{"GLOBAL_LEVEL", level}, {"CURRENT_LEVEL", 9}}));
  }
}
