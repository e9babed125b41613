#pragma once
#include <cstddef>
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

// Where a running game's lines go. Informational lines go to stderr exactly as written;
// warnings and errors get a prefix. Sinks see every line unprefixed, so tests can assert on
// the exact text. Each engine logs to one (Engine::log()); code that runs outside any engine
// (the data checks, a store) is handed the one to use.
class Logger {
 public:
  Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Off silences stderr (tests, --validate); sinks still receive lines.
  void SetEcho(bool echo) { echo_ = echo; }
  bool echo() const { return echo_; }

  // A warning or error that repeats while frames run (a hook failing every frame) is written
  // once; its repeats are counted and told in one line, "<text> (repeated 3599 times)", when it
  // has not come back for a second of frames, or every ten seconds while it goes on. The frame
  // loop marks its frames; lines outside them are never held back.
  void FrameStarted();
  void FrameEnded();
  // Tells the counts still held back (the loop is ending).
  void FlushRepeats();
  static constexpr int kRepeatQuietFrames = 60;
  static constexpr int kRepeatSummaryFrames = 600;

  using SinkId = int;
  SinkId AddSink(std::function<void(const LogLine&)> sink);
  void RemoveSink(SinkId id);

 private:
  struct Sink {
    SinkId id;
    std::function<void(const LogLine&)> fn;
  };
  // A line that repeats across frames, with what is held back of it.
  struct Repeat {
    LogLevel level;
    std::string text;
    long long lastSeen = 0;     // frame
    long long lastWritten = 0;  // frame of the line or of its last count
    long long held = 0;         // repeats not written since
  };
  static constexpr std::size_t kMaxRepeats = 64;  // more distinct failing lines than this are written as they come

  void Emit(LogLevel level, std::string_view text);
  void EmitCount(const Repeat& r);
  bool HeldBack(LogLevel level, std::string_view text);

  std::vector<Sink> sinks_;
  SinkId nextSink_ = 1;
  bool echo_ = true;
  std::vector<Repeat> repeats_;
  long long frame_ = 0;
  bool inFrame_ = false;
};

}  // namespace eng
