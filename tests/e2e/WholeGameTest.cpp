#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/AnalyticsEvents.h"
#include "tests/e2e/RunGame.h"

// The whole game as a player keeps it: one data folder, launch after launch, one level each,
// with the stored numbers and the analytics read back after every launch.
namespace fs = std::filesystem;

namespace {
// Past a level's length with room to spare (a level takes about 3000 frames), so a launch
// that never leaves its results fails here rather than at the test's timeout.
constexpr int kFramesForALevel = 12000;
// Enough for the boot's second and the run's first step, which reports the level's start.
constexpr int kFramesToTheRun = 200;

using e2e::ReadFile;

std::string SceneName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "level%02d", level);
  return name;
}

// What one launch did, read from its log.
struct Launch {
  int exitCode = -1;
  std::string log;                  // stderr, where the game logs
  std::vector<std::string> starts;  // the level scenes whose Start phase began, in order
  std::optional<bool> won;          // from the results line, when the results opened
};

Launch Play(const fs::path& data, std::uint64_t seed, const std::string& howLong) {
  const e2e::Outcome run = e2e::RunGame(
      "--headless --autoplay --seed " + std::to_string(seed) + " " + howLong + " --data-dir " + data.string(),
      {.errorsOnly = true});
  Launch r{.exitCode = run.exitCode, .log = run.output};
  std::istringstream in(r.log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("phase: Start (", 0) == 0) r.starts.push_back(line.substr(14, line.find(',') - 14));
    if (line.rfind("phase: Results (", 0) == 0) r.won = line.find("): won") != std::string::npos;
  }
  return r;
}

Launch PlayOneLevel(const fs::path& data, std::uint64_t seed) {
  return Play(data, seed, "--levels 1 --frames " + std::to_string(kFramesForALevel));
}

struct Stored {
  int global;
  int current;
};

nlohmann::json AsJson(Stored s) { return {{"GLOBAL_LEVEL", s.global}, {"CURRENT_LEVEL", s.current}}; }

// The numbers after a level played at `s`: a win moves both on, the scene wrapping from the
// last level to the second; a loss keeps them.
Stored After(Stored s, bool won) {
  if (!won) return s;
  return {s.global + 1, s.current + 1 == 16 ? 2 : s.current + 1};
}

class WholeGameTest : public e2e::ScratchTest {
 protected:
  nlohmann::json Progress() const { return nlohmann::json::parse(ReadFile(data / "progress.json")); }

  // One launch playing one level from `before` (what the data folder holds): it opens the
  // stored level, leaves its results for the level the numbers then name, stores them, and
  // adds the level's start and its outcome to the analytics. Returns the numbers after it.
  Stored PlayLevelAndCheck(Stored before, std::uint64_t seed) {
    const Launch r = PlayOneLevel(data, seed);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_NE(r.log.find("stopping: 1 level played (--levels 1)"), std::string::npos)
        << "the level did not end within " << kFramesForALevel << " frames\n"
        << r.log;
    if (!r.won) {
      ADD_FAILURE() << "no results screen\n" << r.log;
      return before;
    }
    const Stored after = After(before, *r.won);
    EXPECT_EQ(r.starts, (std::vector<std::string>{SceneName(before.current), SceneName(after.current)})) << r.log;
    EXPECT_EQ(Progress(), AsJson(after)) << r.log;
    expectedEvents.push_back("level:" + std::to_string(before.global) + ":start");
    expectedEvents.push_back("level:" + std::to_string(before.global) + (*r.won ? ":complete" : ":fail"));
    EXPECT_EQ(testcommon::AnalyticsEvents(data), expectedEvents) << r.log;
    return after;
  }

  std::vector<std::string> expectedEvents;
};
}  // namespace

TEST_F(WholeGameTest, AFreshInstallPlaysTheTutorialThenLevelsTwoAndThreeOneLaunchEachResumingTheStoredLevel) {
  // A fresh folder reads as level 1 of level 1; the bot may lose a fight, which the next
  // launch then replays.
  Stored at{1, 1};
  std::uint64_t seed = 1;
  for (; at.current <= 3 && seed <= 8; ++seed) {
    at = PlayLevelAndCheck(at, seed);
    if (HasFailure()) return;
  }
  EXPECT_EQ(at.current, 4) << "the bot did not win levels 1 to 3 within " << seed - 1 << " launches";
  EXPECT_EQ(at.global, 4);
}

TEST_F(WholeGameTest, AWonLevelFifteenStoresSixteenAndTwoAndTheNextLaunchPlaysLevelTwo) {
  fs::create_directories(data);
  std::ofstream(data / "progress.json") << AsJson({15, 15}).dump();
  Stored at{15, 15};
  for (std::uint64_t seed = 1; at.global == 15 && seed <= 8; ++seed) {
    at = PlayLevelAndCheck(at, seed);
    if (HasFailure()) return;
  }
  ASSERT_EQ(at.global, 16) << "the bot lost level 15 in every launch: pick other seeds";
  ASSERT_EQ(at.current, 2);

  const Launch next = Play(data, 1, "--frames " + std::to_string(kFramesToTheRun));
  ASSERT_EQ(next.exitCode, 0) << next.log;
  EXPECT_EQ(next.starts, std::vector<std::string>{"level02"}) << next.log;
  expectedEvents.push_back("level:16:start");
  EXPECT_EQ(testcommon::AnalyticsEvents(data), expectedEvents) << next.log;
  EXPECT_EQ(Progress(), AsJson({16, 2}));
}

TEST_F(WholeGameTest, ACorruptProgressFileStartsTheGameAfreshSaysSoAndKeepsTheBadFileBesideIt) {
  const struct {
    const char* bytes;
    const char* says;   // on stderr, after "progress.json: "
    const char* level;  // the scene the boot opens
  } cases[] = {
      {"{ \"GLOBAL_LEVEL\": 4, \"CURRENT", "", "level01"},  // cut off mid-save by a full disk
      {"[4, 4]", "expects a JSON object of integers", "level01"},
      {R"({"GLOBAL_LEVEL": "four", "CURRENT_LEVEL": 4})", "/GLOBAL_LEVEL: expects a 32-bit integer", "level01"},
      // The number the boot reads is good, so that scene opens; its level number is not,
      // and the level starts the progress over.
      {R"({"GLOBAL_LEVEL": 0, "CURRENT_LEVEL": 7})", "/GLOBAL_LEVEL: expects a level of 1 to 999999, got the number 0",
       "level07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "progress.json") << c.bytes;

    const Launch r = Play(data, 1, "--frames " + std::to_string(kFramesToTheRun));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const std::string file = (data / "progress.json").string();
    const auto told = r.log.find("error: " + file + ": ");
    ASSERT_NE(told, std::string::npos) << r.log;
    const std::string line = r.log.substr(told, r.log.find('\n', told) - told);
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_NE(line.find("kept as progress.json.corrupt, starting with empty progress"), std::string::npos) << line;

    EXPECT_EQ(ReadFile(data / "progress.json.corrupt"), c.bytes);
    EXPECT_EQ(r.starts, std::vector<std::string>{c.level}) << r.log;
    EXPECT_EQ(Progress(), AsJson({1, 1}));
    EXPECT_EQ(testcommon::AnalyticsEvents(data), std::vector<std::string>{"level:1:start"}) << r.log;
  }
}
