#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Informational lines go to stderr exactly as written; warnings and errors get a prefix.
// Sinks see every line unprefixed, so tests can assert on the exact text.
namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Silences stderr (tests, --quiet); sinks still receive lines.
void SetEcho(bool echo);

// A warning or error that repeats while frames run (a hook failing every frame) is written
// once; its repeats are counted and told in one line, "<text> (repeated 3599 times)", when it
// has not come back for a second of frames, or every ten seconds while it goes on. The frame
// loop marks its frames; lines outside them are never held back.
void FrameStarted();
void FrameEnded();
// Tells the counts still held back (the loop is ending).
void FlushRepeats();
inline constexpr int kRepeatQuietFrames = 60;
inline constexpr int kRepeatSummaryFrames = 600;

using SinkId = int;
SinkId AddSink(std::function<void(const LogLine&)> sink);
void RemoveSink(SinkId id);
}  // namespace Log

// Collects every line logged during its lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view exact) const;
  bool ContainsSubstring(std::string_view part) const;
  int Count(std::string_view exact) const;

 private:
  Log::SinkId id_;
  std::vector<LogLine> lines_;
};

}  // namespace eng
