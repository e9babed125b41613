/*
 * Does the work of one logger: Write holds back a warning or error that HeldBack finds repeated
 * inside a frame and hands the rest to Emit, for stderr and the sinks. FrameEnded forgets lines
 * gone quiet, telling their counts, and FlushRepeats does so for all that remain. Sinks, repeats
 * and the frame counter belong to the instance, so one logger's repeats do not hold back another's
 * lines.
 */
#include "engine/core/Logger.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace eng {

// Room for every repeat it tracks from the start: a line failing every frame costs nothing.
Logger::Logger() { repeats_.reserve(kMaxRepeats); }

void Logger::Emit(LogLevel level, std::string_view text) {
  if (echo_) {
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // The precision bounds the print, as a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (sinks_.empty()) return;
  const LogLine line{level, std::string(text)};
  auto copy = sinks_;  // a sink may remove itself
  for (auto& s : copy) s.fn(line);
}

void Logger::EmitCount(const Repeat& r) {
  Emit(r.level, r.text + " (repeated " + std::to_string(r.held) + (r.held == 1 ? " time)" : " times)"));
}

// True when the line is a repeat to hold back.
bool Logger::HeldBack(LogLevel level, std::string_view text) {
  if (!inFrame_ || level == LogLevel::Info) return false;
  for (Repeat& r : repeats_) {
    if (r.level != level || r.text != text) continue;
    r.lastSeen = frame_;
    ++r.held;
    if (frame_ - r.lastWritten >= kRepeatSummaryFrames) {
      EmitCount(r);
      r.held = 0;
      r.lastWritten = frame_;
    }
    // Held back even when the count was just told, since that count includes this line.
    return true;
  }
  if (repeats_.size() < kMaxRepeats) repeats_.push_back({level, std::string(text), frame_, frame_, 0});
  return false;
}

void Logger::Write(LogLevel level, std::string_view text) {
  if (!HeldBack(level, text)) Emit(level, text);
}

void Logger::FrameStarted() {
  inFrame_ = true;
  ++frame_;
}

void Logger::FrameEnded() {
  inFrame_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < repeats_.size(); ++i) {
    Repeat& r = repeats_[i];
    if (frame_ - r.lastSeen < kRepeatQuietFrames) {
      // Moving an entry onto itself could lose its text.
      if (kept != i) repeats_[kept] = std::move(r);
      ++kept;
      continue;
    }
    if (r.held > 0) EmitCount(r);
  }
  repeats_.erase(repeats_.begin() + static_cast<std::ptrdiff_t>(kept), repeats_.end());
}

void Logger::FlushRepeats() {
  for (const Repeat& r : repeats_)
    if (r.held > 0) EmitCount(r);
  repeats_.clear();
}

Logger::SinkId Logger::AddSink(std::function<void(const LogLine&)> sink) {
  // Ids count up from 1 and are not reused, so removing an old id cannot take a later sink.
  sinks_.push_back({nextSink_, std::move(sink)});
  return nextSink_++;
}

void Logger::RemoveSink(SinkId id) {
  sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](const Sink& k) { return k.id == id; }), sinks_.end());
}

}  // namespace eng
