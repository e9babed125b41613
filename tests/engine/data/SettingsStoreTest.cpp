/*
 * Runs the settings store against real files in a fresh directory and checks what lands on disk,
 * what is logged and what GetBool then answers. A second store built on the same directory stands
 * in for a relaunch, as it is handed only the directory and the logger the first one had. Where
 * messages matter, the log capture is set up before the store, so that nothing logged while
 * loading is missed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/SettingsStore.h"
#include "tests/engine/data/TempAssets.h"

// The settings share the progress file's care (KeyValueFile); these hold what is the
// settings' own: true/false values, their own file, and their own words in messages.
using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger.SetEcho(false);
    dir = FreshDir("data");
  }
  fs::path File() const { return dir / "settings.json"; }
  Logger logger;
  fs::path dir;
};
}  // namespace

TEST_F(SettingsStoreTest, AChoiceSurvivesARelaunchBesideTheProgressWhichNeverMixesWithIt) {
  EXPECT_TRUE(SettingsStore(logger, dir).GetBool("sound", true)) << "a fresh install takes the default";
  // The store is a temporary that is gone at the end of the statement, so the value read further
  // down has to come from the file.
  SettingsStore(logger, dir).SetBool("sound", false);
  ProgressStore progress(logger, dir);
  progress.SetInt("GLOBAL_LEVEL", 4);
  progress.DeleteAll();  // --reset-progress
  // The default passed in is true, so false can only be the stored choice.
  EXPECT_FALSE(SettingsStore(logger, dir).GetBool("sound", true));
  EXPECT_EQ(Json::parse(ReadFile(File())), Json::parse(R"({"sound": false})"));
  EXPECT_EQ(Json::parse(ReadFile(dir / "progress.json")), Json::object());
}

TEST_F(SettingsStoreTest, ADamagedOrForeignFileIsKeptAsideByNameAndTheDefaultsHold) {
  const struct {
    const char* bytes;
    const char* says;
  } cases[] = {
      {"{\"sound\": fals", "not valid JSON"},
      {"[true]", "expects a JSON object of true/false settings, got a list of 1 item"},
      {"{\"sound\": 0}", "/sound: expects true or false, got the number 0"},
      {"{\"progress\": {\"GLOBAL_LEVEL\": 3}}", "/progress: expects true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Clears the previous row's .corrupt copy too, so the byte check below sees the one made for
    // this row.
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(File(), c.bytes);
    LogCapture log(logger);
    SettingsStore store(logger, dir);
    EXPECT_TRUE(store.GetBool("sound", true));
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    // rfind with position 0 matches only at the start, so the line has to begin with the file's
    // full path.
    EXPECT_EQ(line.rfind(File().string() + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_NE(line.find("; kept as settings.json.corrupt, starting with the default settings"), std::string::npos)
        << line;
    EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), c.bytes);
    store.SetBool("sound", false);  // and the next choice is stored again
    EXPECT_FALSE(SettingsStore(logger, dir).GetBool("sound", true));
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
  fs::create_directories(File());  // a folder where the file should be
  LogCapture log(logger);
  SettingsStore store(logger, dir);
  store.SetBool("sound", false);
  EXPECT_FALSE(store.GetBool("sound", true)) << "the choice still holds for this run";
  EXPECT_FALSE(store.lastWriteOk());
  EXPECT_TRUE(fs::is_directory(File()));
  // One line is for the failed load and one for the save that was not made.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].text.find("this run's settings are kept in memory only"), std::string::npos)
      << log.lines()[0].text;
  EXPECT_EQ(log.lines()[1].text.rfind("settings not saved: ", 0), 0u) << log.lines()[1].text;
}
