#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Logger.h"

namespace eng {

// Collects every line one logger writes during its lifetime (an engine's: LogCapture
// capture(engine.log())). Lines of other loggers, another engine's, are not seen.
class LogCapture {
 public:
  explicit LogCapture(Logger& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view exact) const;
  bool ContainsSubstring(std::string_view part) const;
  int Count(std::string_view exact) const;

 private:
  Logger& log_;
  Logger::SinkId id_;
  std::vector<LogLine> lines_;
};

}  // namespace eng
