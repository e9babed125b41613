#pragma once
// The analytics client: named design events ("level:3:complete") appended to a durable
// queue, <data dir>/analytics/events.jsonl, one JSON object per line:
//   {"event": "level:3:complete", "time": "2024-05-01T12:34:56.789Z", "session": "9f...",
//    "seq": 4, "platform": "linux"}
// Sending is fire-and-forget: nothing here throws or waits on the caller's behalf, and a
// queue that cannot be written is reported once and the events of that moment are dropped.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class DataPaths;
class Logger;

struct AnalyticsSettings {
  bool enabled = true;
  std::filesystem::path queueFile;         // empty: events are counted but kept nowhere
  std::uint64_t maxQueueBytes = 1u << 20;  // past this the queue moves to <queue>.1 and starts again
  std::string platform;                    // written into every event
};

class AnalyticsClient {
 public:
  // The configuration the game ships, relative to the assets folder.
  static constexpr const char* kConfigFile = "config/analytics.json";

  // The game's client is its engine's (engine.Service<AnalyticsClient>()).
  explicit AnalyticsClient(Logger& log);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // From <assets>/config/analytics.json, the queue in the data folder.
  void Initialize(const DataPaths& paths);
  // From a given configuration file; the queue path in it is relative to `dataDir`.
  // A missing or bad file is reported and the defaults are used.
  void Initialize(const std::filesystem::path& configFile, const std::optional<std::filesystem::path>& dataDir);
  void Initialize(AnalyticsSettings settings);
  // For data validation: every problem Initialize would report for this file, each naming
  // `shown` and the setting.
  static void CheckConfig(const std::filesystem::path& configFile, const std::string& shown,
                          std::vector<std::string>& errors);
  bool initialized() const { return initialized_; }
  const AnalyticsSettings& settings() const { return settings_; }

  // Records one design event; its parts are separated by ':' in the name.
  void DesignEvent(std::string_view name);

  // Made with the client, once per launch; every event of this run carries it.
  const std::string& SessionId() const { return sessionId_; }
  // The sequence number of the last event recorded (0 before the first).
  std::uint64_t lastSequence() const { return sequence_; }

  // The events in a queue file, oldest first (lines that are not JSON objects are skipped).
  static std::vector<nlohmann::json> ReadQueue(const std::filesystem::path& file);

 private:
  bool Write(const std::string& line);
  void ReportOnce(const std::string& what);
  void CloseQueue();

  Logger& log_;
  std::string sessionId_;
  AnalyticsSettings settings_;
  bool initialized_ = false;
  bool reported_ = false;
  bool warnedEarly_ = false;
  std::uint64_t sequence_ = 0;
  std::FILE* queue_ = nullptr;
};

}  // namespace eng
