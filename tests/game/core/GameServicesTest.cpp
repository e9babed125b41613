/*
 * Exercises the services that ProvideServices puts on an Engine: progress, settings and analytics,
 * each tied to the DataPaths the engine was given. One test drives two engines and then judges the
 * result from disk, by opening new stores over the same folders. The other gives no folder and
 * reads back from the live stores. In both, ProvideServices has to run before the first Service
 * call, and analytics also needs Initialize before an event is sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Logger.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/SettingsStore.h"
#include "engine/services/AnalyticsClient.h"
#include "game/core/GameServices.h"
#include "game/core/LevelManager.h"
#include "tests/common/AnalyticsEvents.h"
#include "tests/engine/data/TempAssets.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {

// Two games set up side by side, each over a data folder of its own: what one stores (a win
// through its level manager, a setting, an analytics event) lands in its own files, and the
// other never sees it.
TEST(GameServicesTest, EachEngineKeepsItsStoresAndQueueInItsOwnDataFolder) {
  const fs::path a = datatest::FreshDir("a"), b = datatest::FreshDir("b");
  Engine first;
  first.log().SetEcho(false);
  ProvideServices(first, DataPaths(SR_SOURCE_ASSETS, a));
  Engine second;
  second.log().SetEcho(false);
  ProvideServices(second, DataPaths(SR_SOURCE_ASSETS, b));

  // Different starting levels, 3 and 8, make a mix-up visible: a value that crossed over could not
  // pass for the right one.
  first.Service<ProgressStore>().SetInts({{LevelManager::GLOBAL_LEVEL, 3}, {LevelManager::CURRENT_LEVEL, 3}});
  second.Service<ProgressStore>().SetInts({{LevelManager::GLOBAL_LEVEL, 8}, {LevelManager::CURRENT_LEVEL, 8}});
  second.Service<SettingsStore>().SetBool("sound", false);
  LevelManager& levels = first.scene().CreateObject("LevelManager").AddComponent<LevelManager>();
  // One frame lets the level manager do its set-up on the stored level before the win is reported
  // to it.
  first.Frame(1.0f / 60.0f);
  levels.OnWin();

  using Stored = std::map<std::string, int, std::less<>>;
  // Fresh stores read what reached the files, so the checks do not depend on what the engines' own
  // stores hold in memory.
  Logger quiet;
  quiet.SetEcho(false);
  // The win took both keys from 3 to 4.
  EXPECT_EQ(ProgressStore(quiet, a).values(), (Stored{{"CURRENT_LEVEL", 4}, {"GLOBAL_LEVEL", 4}}));
  EXPECT_EQ(ProgressStore(quiet, b).values(), (Stored{{"CURRENT_LEVEL", 8}, {"GLOBAL_LEVEL", 8}}))
      << "untouched by the other game's win";
  EXPECT_EQ(LevelManager::PlayedLevel(second.Service<ProgressStore>()), 8);
  EXPECT_TRUE(SettingsStore(quiet, a).values().empty());
  // The fallback passed here is true, so a false result can only come from the stored setting.
  EXPECT_FALSE(SettingsStore(quiet, b).GetBool("sound", true));

  AnalyticsClient& firstClient = first.Service<AnalyticsClient>();
  AnalyticsClient& secondClient = second.Service<AnalyticsClient>();
  firstClient.Initialize(first.Service<DataPaths>());
  secondClient.Initialize(second.Service<DataPaths>());
  firstClient.DesignEvent("level:3:complete");
  secondClient.DesignEvent("level:1:start");
  EXPECT_EQ(testcommon::AnalyticsEvents(a), std::vector<std::string>{"level:3:complete"});
  EXPECT_EQ(testcommon::AnalyticsEvents(b), std::vector<std::string>{"level:1:start"});
  EXPECT_NE(firstClient.SessionId(), secondClient.SessionId());
}

// A game given no data folder (a replay) keeps its progress in memory, says so once, and
// writes nothing anywhere.
TEST(GameServicesTest, WithoutADataFolderTheStoresKeepToMemoryAndSaySoOnce) {
  Engine engine;
  engine.log().SetEcho(false);
  // Capture begins before the services are provided, so a line logged during set-up is counted as
  // well as one logged on the first write.
  LogCapture log(engine.log());
  ProvideServices(engine, DataPaths(SR_SOURCE_ASSETS, std::nullopt));
  ProgressStore& progress = engine.Service<ProgressStore>();
  progress.SetInt(LevelManager::GLOBAL_LEVEL, 5);
  engine.Service<SettingsStore>().SetBool("sound", false);
  EXPECT_EQ(progress.GetInt(LevelManager::GLOBAL_LEVEL), 5);
  EXPECT_EQ(progress.file(), std::nullopt);
  EXPECT_EQ(engine.Service<SettingsStore>().file(), std::nullopt);
  // A fatal check, because the next line indexes the first entry. The settings store has no file
  // either, yet the count stays at one.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "progress is kept in memory only: no data directory is set");
}

}  // namespace
