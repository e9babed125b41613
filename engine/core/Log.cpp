/*
 * Sends log lines to stderr and to registered sinks, holding back warnings and errors that repeat
 * while frames run. A line enters through Write, which asks HeldBack and passes what is not held
 * to Emit. FrameStarted and FrameEnded bracket a frame and drive the counter by which repeats are
 * timed; FlushRepeats tells the counts left at the end. Sinks, repeats and counter are shared by
 * the whole process. LogCapture is a sink that keeps what it receives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace eng {
namespace {
struct Sink {
  Log::SinkId id;
  std::function<void(const LogLine&)> fn;
};
std::vector<Sink>& Sinks() {
  static std::vector<Sink> sinks;
  return sinks;
}
bool g_echo = true;
int g_nextId = 1;

// Lines that repeat across frames, with what is held back of each.
struct Repeat {
  LogLevel level;
  std::string text;
  long long lastSeen = 0;     // frame
  long long lastWritten = 0;  // frame of the line or of its last count
  long long held = 0;         // repeats not written since
};
constexpr std::size_t kMaxRepeats = 64;  // more distinct failing lines than this are written as they come
std::vector<Repeat>& Repeats() {
  static std::vector<Repeat> repeats = [] {
    std::vector<Repeat> r;
    r.reserve(kMaxRepeats);
    return r;
  }();
  return repeats;
}
long long g_frame = 0;
bool g_inFrame = false;

void Emit(LogLevel level, std::string_view text) {
  if (g_echo) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (Sinks().empty()) return;
  const LogLine line{level, std::string(text)};
  auto copy = Sinks();  // a sink may remove itself
  for (auto& s : copy) s.fn(line);
}

// Goes to Emit, not Write, so a count is not itself tracked as a repeat.
void EmitCount(const Repeat& r) {
  Emit(r.level, r.text + " (repeated " + std::to_string(r.held) + (r.held == 1 ? " time)" : " times)"));
}

// True when the line is a repeat to hold back.
bool HeldBack(LogLevel level, std::string_view text) {
  if (!g_inFrame || level == LogLevel::Info) return false;
  std::vector<Repeat>& repeats = Repeats();
  for (Repeat& r : repeats) {
    if (r.level != level || r.text != text) continue;
    r.lastSeen = g_frame;
    ++r.held;
    // A line first written in frame 1 and repeated once a frame gets here in frame 601, tells
    // "(repeated 600 times)" and starts a new count.
    if (g_frame - r.lastWritten >= Log::kRepeatSummaryFrames) {
      EmitCount(r);
      r.held = 0;
      r.lastWritten = g_frame;
    }
    return true;
  }
  // The caller writes this first one, so both frames start at the current one. With the room
  // reserved, adding never moves the other entries.
  if (repeats.size() < kMaxRepeats) repeats.push_back({level, std::string(text), g_frame, g_frame, 0});
  return false;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  if (!HeldBack(level, text)) Emit(level, text);
}
void FrameStarted() {
  g_inFrame = true;
  ++g_frame;
}
void FrameEnded() {
  // Cleared first, so what a sink logs while counts are told below is not tracked and the list
  // stays still during the walk.
  g_inFrame = false;
  std::vector<Repeat>& repeats = Repeats();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < repeats.size(); ++i) {
    Repeat& r = repeats[i];
    // A line last seen in frame 100 is kept at the end of frame 159 and dropped at the end of 160;
    // after that it is written anew.
    if (g_frame - r.lastSeen < kRepeatQuietFrames) {
      if (kept != i) repeats[kept] = std::move(r);
      ++kept;
      continue;
    }
    if (r.held > 0) EmitCount(r);
  }
  repeats.erase(repeats.begin() + static_cast<std::ptrdiff_t>(kept), repeats.end());
}
void FlushRepeats() {
  for (const Repeat& r : Repeats())
    if (r.held > 0) EmitCount(r);
  Repeats().clear();
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetEcho(bool echo) { g_echo = echo; }
SinkId AddSink(std::function<void(const LogLine&)> sink) {
  Sinks().push_back({g_nextId, std::move(sink)});
  return g_nextId++;
}
void RemoveSink(SinkId id) {
  auto& s = Sinks();
  s.erase(std::remove_if(s.begin(), s.end(), [id](const Sink& k) { return k.id == id; }), s.end());
}
}  // namespace Log

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
// The sink points at this object, so it is removed before lines_ goes.
LogCapture::~LogCapture() { Log::RemoveSink(id_); }
bool LogCapture::Contains(std::string_view exact) const { return Count(exact) > 0; }
int LogCapture::Count(std::string_view exact) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exact; }));
}
bool LogCapture::ContainsSubstring(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace eng
