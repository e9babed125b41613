/*
 * Runs the analytics client against a real queue file in fresh folders, then checks that the
 * social client starts. Events pass from DesignEvent to a file of JSON lines, which ReadQueue
 * parses back for the checks. Initialize decides from the configuration and the data folder where
 * that file lies, so tests prepare both before calling it. LogCapture counts the complaints,
 * because a failing queue must be reported without throwing into the caller.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/LogCapture.h"
#include "engine/data/JsonFile.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialClient.h"
#include "tests/engine/data/TempAssets.h"

using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

// SetUp writes a good configuration but leaves Initialize to the tests, so each can first change
// the file or block the queue path.
class AnalyticsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger.SetEcho(false);
    dataDir = FreshDir("data");
    config = FreshDir("config") / "analytics.json";
    WriteFile(
        config,
        R"({"enabled": true, "queueFile": "analytics/events.jsonl", "maxQueueBytes": 1048576, "platform": "test"})");
  }
  fs::path Queue() const { return dataDir / "analytics" / "events.jsonl"; }

  // Declared before the client, which is built with it.
  Logger logger;
  fs::path dataDir;
  fs::path config;
  AnalyticsClient client{logger};
};

TEST_F(AnalyticsClientTest, EventsLandInOrderWithTimeSessionAndSequence) {
  client.Initialize(config, dataDir);
  client.DesignEvent("level:1:start");
  client.DesignEvent("level:1:complete");
  client.DesignEvent("level:2:start");
  const std::vector<Json> events = AnalyticsClient::ReadQueue(Queue());
  ASSERT_EQ(events.size(), 3u);
  const char* names[] = {"level:1:start", "level:1:complete", "level:2:start"};
  const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i]["event"], names[i]);
    // Sequence numbers start at 1, not 0.
    EXPECT_EQ(events[i]["seq"], i + 1);
    EXPECT_EQ(events[i]["session"], client.SessionId());
    EXPECT_EQ(events[i]["platform"], "test");
    EXPECT_TRUE(std::regex_match(events[i]["time"].get<std::string>(), iso)) << events[i]["time"];
  }
  // The format is fixed in width with the largest unit first, so comparing text compares time.
  // Equal is allowed, as events can share a millisecond.
  EXPECT_GE(events[2]["time"].get<std::string>(), events[0]["time"].get<std::string>());
  EXPECT_EQ(client.SessionId().size(), 32u);
  EXPECT_NE(AnalyticsClient(logger).SessionId(), client.SessionId()) << "each launch's client has a session of its own";
  EXPECT_EQ(client.lastSequence(), 3u);
}

TEST_F(AnalyticsClientTest, TheQueueKeepsEventsOfEarlierRuns) {
  client.Initialize(config, dataDir);
  client.DesignEvent("level:3:start");
  // A second client on the same files plays the next launch, and must append instead of starting
  // the file anew.
  AnalyticsClient later(logger);
  later.Initialize(config, dataDir);
  later.DesignEvent("level:3:fail");
  const std::vector<Json> events = AnalyticsClient::ReadQueue(Queue());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level:3:start");
  EXPECT_EQ(events[1]["event"], "level:3:fail");
}

TEST_F(AnalyticsClientTest, AQueueThatCannotBeWrittenIsReportedOnceAndNeverThrows) {
  fs::create_directories(Queue());  // the queue path is a folder
  client.Initialize(config, dataDir);
  // Begins after Initialize, so the single line counted below comes from the five events.
  LogCapture log(logger);
  for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(client.DesignEvent("level:1:start"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find(Queue().string()), std::string::npos) << log.lines()[0].text;
  // Events that could not be stored still use up their numbers.
  EXPECT_EQ(client.lastSequence(), 5u);
}

TEST_F(AnalyticsClientTest, TheConfigurationDecidesWhereAndWhether) {
  WriteFile(config, R"({"enabled": false})");
  client.Initialize(config, dataDir);
  client.DesignEvent("tutor:start");
  EXPECT_FALSE(fs::exists(Queue()));

  // An event line is about 130 bytes: the queue moves aside after the fourth.
  WriteFile(config, R"({"queueFile": "q/e.jsonl", "maxQueueBytes": 500})");
  client.Initialize(config, dataDir);
  for (int i = 0; i < 6; ++i) client.DesignEvent("tutor:something");
  const auto old = AnalyticsClient::ReadQueue(dataDir / "q/e.jsonl.1");
  const auto now = AnalyticsClient::ReadQueue(dataDir / "q/e.jsonl");
  ASSERT_FALSE(old.empty());
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(old.front()["seq"], 1);
  // Wherever the split falls, no event may be lost or doubled. If the fourth event causes the
  // move, the old file ends with 4 and the new one begins with 5.
  EXPECT_EQ(old.back()["seq"].get<std::size_t>() + 1, now.front()["seq"].get<std::size_t>());
  EXPECT_EQ(now.back()["seq"], 6);
}

TEST_F(AnalyticsClientTest, AMissingOrBadConfigurationFallsBackToDefaults) {
  LogCapture log(logger);
  client.Initialize(config.parent_path() / "none.json", dataDir);
  EXPECT_EQ(log.lines().size(), 1u);
  client.DesignEvent("tutor:end");
  EXPECT_EQ(AnalyticsClient::ReadQueue(Queue()).size(), 1u);

  // Two separate faults, a path that leaves the data folder and an unknown key, hence two log
  // lines. The queue then stays at its default place.
  WriteFile(config, R"({"queueFile": "../outside.jsonl", "colour": 1})");
  LogCapture bad(logger);
  client.Initialize(config, dataDir);
  EXPECT_EQ(bad.lines().size(), 2u);
  EXPECT_EQ(client.settings().queueFile, Queue());
}

TEST_F(AnalyticsClientTest, EventsBeforeStartOrWithoutADataDirectoryAreDroppedQuietly) {
  LogCapture log(logger);
  client.DesignEvent("level:1:start");
  client.DesignEvent("level:1:start");
  // Two events came before Initialize, but only the first is logged.
  EXPECT_EQ(log.lines().size(), 1u);
  client.Initialize(config, std::nullopt);
  EXPECT_NO_THROW(client.DesignEvent("level:1:start"));
  EXPECT_TRUE(client.settings().queueFile.empty());
}

TEST(ShippedAnalyticsConfigTest, ReadsWithoutComplaint) {
  const fs::path dataDir = FreshDir("data");
  Logger logger;
  LogCapture log(logger);
  AnalyticsClient client(logger);
  client.Initialize(fs::path(SR_SOURCE_ASSETS) / AnalyticsClient::kConfigFile, dataDir);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_TRUE(client.settings().enabled);
  EXPECT_EQ(client.settings().queueFile, dataDir / "analytics" / "events.jsonl");
}

TEST(SocialClientTest, RecordsThatItStartedAndSaysSoOnce) {
  Logger logger;
  logger.SetEcho(false);
  LogCapture log(logger);
  SocialClient social(logger);
  EXPECT_FALSE(social.started());
  social.Initialize();
  EXPECT_TRUE(social.started());
  // The count and the single log line together show that one Initialize starts the client once.
  EXPECT_EQ(social.startCount(), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("social network client started"));
}

}  // namespace
