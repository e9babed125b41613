/*
 * Keeps the lines one logger emits, through a sink registered for the capture's lifetime, and
 * searches them by text.
 */
#include "engine/core/LogCapture.h"

#include <algorithm>
#include <string>

namespace eng {

LogCapture::LogCapture(Logger& log) : log_(log), id_(log.AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
// The logger must outlive the capture, which calls it here.
LogCapture::~LogCapture() { log_.RemoveSink(id_); }
bool LogCapture::Contains(std::string_view exact) const { return Count(exact) > 0; }
// A held-back repeat is not counted, and its summary has other text.
int LogCapture::Count(std::string_view exact) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exact; }));
}
bool LogCapture::ContainsSubstring(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace eng
