/*
 * Echoes each line to stderr, then passes it unprefixed to the registered sinks. Captures are
 * sinks too, collecting lines from construction to destruction. The sink list, echo flag and id
 * counter are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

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
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  if (g_echo) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  // With no sink, the line is never copied into a string.
  if (Sinks().empty()) return;
  const LogLine line{level, std::string(text)};
  // Sinks added during this write first see the next line.
  auto copy = Sinks();  // a sink may remove itself
  for (auto& s : copy) s.fn(line);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetEcho(bool echo) { g_echo = echo; }
SinkId AddSink(std::function<void(const LogLine&)> sink) {
  Sinks().push_back({g_nextId, std::move(sink)});
  // Returns the id just stored, then advances, so removed ids aren't handed out again.
  return g_nextId++;
}
// An unknown id removes nothing.
void RemoveSink(SinkId id) {
  auto& s = Sinks();
  s.erase(std::remove_if(s.begin(), s.end(), [id](const Sink& k) { return k.id == id; }), s.end());
}
}  // namespace Log

// The sink holds this object's address, so the destructor must unregister it.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }
bool LogCapture::Contains(std::string_view exact) const { return Count(exact) > 0; }
int LogCapture::Count(std::string_view exact) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exact; }));
}
bool LogCapture::ContainsSubstring(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace eng
