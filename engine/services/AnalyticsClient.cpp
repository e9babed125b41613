/*
 * Appends named events as JSON lines to a bounded queue file, under settings read from a
 * configuration file or handed in directly. The Initialize overloads funnel into the one taking
 * AnalyticsSettings, which must have run before DesignEvent records anything. DesignEvent numbers
 * and formats an event, and Write opens the file when needed, appends the line and moves a full
 * file aside. A null queue_ means "open on the next write", which is how both recovery after an
 * error and the start of a new file work.
 */
#include "engine/services/AnalyticsClient.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Android is tested before Linux because Android compilers define __linux__ as well.
std::string DetectedPlatform() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__)
  return "apple";
#elif defined(_WIN32)
  return "windows";
#elif defined(__linux__)
  return "linux";
#else
  return "unknown";
#endif
}

// UTC, ISO 8601 with milliseconds: 2024-05-01T12:34:56.789Z.
std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  // Seconds and milliseconds come from a single clock reading, so they cannot disagree: 56789 ms
  // splits into 56 s and 789 ms.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buf[96];
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace

// Not the game's seeded random numbers: a session id must differ between replays.
AnalyticsClient::AnalyticsClient(Logger& log) : log_(log) {
  std::random_device device;
  constexpr const char* kHex = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    // Each of the 8 draws gives its low 16 bits as 4 hex digits, lowest first, for 32 characters
    // in all; a draw ending in 0x1a2f adds "f2a1".
    const unsigned v = device();
    for (int k = 0; k < 4; ++k) sessionId_ += kHex[(v >> (k * 4)) & 0xF];
  }
}

AnalyticsClient::~AnalyticsClient() { CloseQueue(); }

void AnalyticsClient::Initialize(const DataPaths& paths) {
  Initialize(paths.assetsRoot() / kConfigFile, paths.dataDir());
}

namespace {

struct ConfigProblems {
  std::string unreadable;             // missing or not JSON: all defaults
  std::vector<std::string> errors;    // bad values: the default stands in
  std::vector<std::string> warnings;  // unknown settings
};

// The settings a configuration file gives, over the defaults; the queue path is still
// relative to the data directory and "auto" still stands for the platform.
struct ConfigValues {
  bool enabled = true;
  std::string queue = "analytics/events.jsonl";
  std::uint64_t maxQueueBytes = 1u << 20;
  std::string platform = "auto";
};

// Never fails outright: whatever cannot be used is noted in problems and leaves its default in
// place, so one bad setting does not cost the others. Initialize and CheckConfig both read through
// here, which keeps validation and the running game in agreement.
ConfigValues ReadConfig(const fs::path& configFile, const std::string& shown, ConfigProblems& problems) {
  ConfigValues c;
  std::string error;
  std::optional<Json> doc = ReadJsonFile(configFile, shown, kSettingsFileCap, error);
  if (!doc) {
    problems.unreadable = error;
    return c;
  }
  if (!doc->is_object()) {
    problems.errors.push_back(shown + ": /: expects a JSON object of analytics settings, got " + DescribeJson(*doc));
    return c;
  }
  // A known key with an unusable value falls through its own branch to the "bad value" one, so a
  // new setting must be added to that list and to the warning text as well. For example,
  // maxQueueBytes of 0 or -5 is reported and the limit stays at 1048576.
  for (auto& [key, value] : doc->items()) {
    const std::string where = shown + ": " + JsonPointerKey("", key) + ": ";
    if (key == "enabled" && value.is_boolean())
      c.enabled = value.get<bool>();
    else if (key == "queueFile" && value.is_string() && AssetPathProblem(value.get<std::string>()).empty())
      c.queue = value.get<std::string>();
    else if (key == "maxQueueBytes" && value.is_number_unsigned() && value.get<std::uint64_t>() > 0)
      c.maxQueueBytes = value.get<std::uint64_t>();
    else if (key == "platform" && value.is_string())
      c.platform = value.get<std::string>();
    else if (key == "enabled" || key == "queueFile" || key == "maxQueueBytes" || key == "platform")
      problems.errors.push_back(where + "bad value " + DescribeJson(value));
    else
      problems.warnings.push_back(where + "unknown setting (settings: enabled, queueFile, maxQueueBytes, platform)");
  }
  return c;
}

}  // namespace

// Flattens the problems into one list: the unreadable file first, then bad values, then unknown
// settings, which count as errors here though Initialize only warns of them.
void AnalyticsClient::CheckConfig(const fs::path& configFile, const std::string& shown,
                                  std::vector<std::string>& errors) {
  ConfigProblems problems;
  ReadConfig(configFile, shown, problems);
  if (!problems.unreadable.empty()) errors.push_back(problems.unreadable);
  errors.insert(errors.end(), problems.errors.begin(), problems.errors.end());
  errors.insert(errors.end(), problems.warnings.begin(), problems.warnings.end());
}

void AnalyticsClient::Initialize(const fs::path& configFile, const std::optional<fs::path>& dataDir) {
  ConfigProblems problems;
  const ConfigValues c = ReadConfig(configFile, configFile.string(), problems);
  if (!problems.unreadable.empty()) log_.Warning(problems.unreadable + "; analytics uses its default settings");
  for (const std::string& e : problems.errors) log_.Error(e + "; using the default");
  for (const std::string& w : problems.warnings) log_.Warning(w + ", ignored");
  AnalyticsSettings s;
  s.enabled = c.enabled;
  s.maxQueueBytes = c.maxQueueBytes;
  // Only the exact text "auto" asks for detection here; an empty platform is filled in by the
  // overload called below.
  s.platform = c.platform == "auto" ? DetectedPlatform() : c.platform;
  // Without a data directory queueFile stays empty, which DesignEvent takes as "count but do not
  // store".
  if (dataDir) s.queueFile = *dataDir / c.queue;
  Initialize(std::move(s));
}

void AnalyticsClient::Initialize(AnalyticsSettings settings) {
  // Write opens a file only when queue_ is null, so a queue left open would keep receiving events
  // under the new settings. The session id and the sequence number carry on across a second call.
  CloseQueue();
  settings_ = std::move(settings);
  if (settings_.platform.empty()) settings_.platform = DetectedPlatform();
  initialized_ = true;
  // New settings may name another file, so its first failure deserves a message of its own.
  reported_ = false;
  if (settings_.enabled && settings_.queueFile.empty())
    log_.Warning("analytics events are not stored: no data directory is set");
}

void AnalyticsClient::DesignEvent(std::string_view name) {
  if (!initialized_) {
    if (!warnedEarly_) log_.Warning("analytics event '" + std::string(name) + "' before the client started: dropped");
    warnedEarly_ = true;
    return;
  }
  if (!settings_.enabled) return;
  // Counted before the event is stored, so an event whose write fails leaves a gap in the numbers
  // on disk. Events dropped for being early or disabled take no number.
  ++sequence_;
  if (settings_.queueFile.empty()) return;
  const Json event = {{"event", std::string(name)},
                      {"time", UtcNow()},
                      {"session", SessionId()},
                      {"seq", sequence_},
                      {"platform", settings_.platform}};
  // Replace bad UTF-8 rather than throw: the event name is the game's, the queue must not choke.
  Write(event.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

// Takes a complete line with its newline. Returns false when the event was lost; the caller needs
// no clean-up, as the next call tries again.
bool AnalyticsClient::Write(const std::string& line) {
  if (!queue_) {
    std::error_code ec;
    // The error code is not examined: if the directory is still absent, the open below fails and
    // reports it.
    fs::create_directories(settings_.queueFile.parent_path(), ec);
    queue_ = std::fopen(settings_.queueFile.c_str(), "ab");
    if (!queue_) {
      ReportOnce("cannot open " + settings_.queueFile.string() + ": " + std::strerror(errno));
      return false;
    }
  }
  // Flushing after each line hands it to the system at once, so a crash of the game does not lose
  // events held in the stdio buffer.
  if (std::fwrite(line.data(), 1, line.size(), queue_) != line.size() || std::fflush(queue_) != 0) {
    // Reported before closing, because fclose may overwrite errno. Closing then makes the next
    // event reopen the file.
    ReportOnce("cannot write " + settings_.queueFile.string() + ": " + std::strerror(errno));
    CloseQueue();
    return false;
  }
  // Tested after the write, so a file can pass the limit by part of its last line: with a limit of
  // 100, a 30-byte line added to 90 bytes makes 120, and then the file moves.
  if (static_cast<std::uint64_t>(std::ftell(queue_)) >= settings_.maxQueueBytes) {
    // Keep the queue bounded: one older generation is kept beside it.
    CloseQueue();
    std::error_code ec;
    // Replaces an earlier ".1" file. If the rename fails, the next write reopens the same file and
    // goes on appending to it.
    fs::rename(settings_.queueFile, fs::path(settings_.queueFile.string() + ".1"), ec);
  }
  return true;
}

// Stays silent after the first failure until Initialize resets the flag, even if writes have
// succeeded in between.
void AnalyticsClient::ReportOnce(const std::string& what) {
  if (reported_) return;
  reported_ = true;
  log_.Error("analytics: " + what + "; events are dropped until it can be written");
}

void AnalyticsClient::CloseQueue() {
  if (queue_) std::fclose(queue_);
  queue_ = nullptr;
}

std::vector<Json> AnalyticsClient::ReadQueue(const fs::path& file) {
  std::vector<Json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Without exceptions a malformed line, such as one cut short, parses to a discarded value,
    // which is not an object and is skipped. A file that cannot be opened yields an empty list.
    Json j = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (j.is_object()) out.push_back(std::move(j));
  }
  return out;
}

}  // namespace eng
