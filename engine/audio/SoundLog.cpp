#include "engine/audio/SoundLog.h"

#include <cerrno>
#include <cstring>

namespace eng {

SoundLog::~SoundLog() {
  if (file_) std::fclose(file_);
}

bool SoundLog::Open(const std::string& path, std::string& error) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the sound log " + path + ": " + std::strerror(errno);
    return false;
  }
  // Line by line: a run that ends by a crash or a kill still leaves what it played.
  std::setvbuf(file_, nullptr, _IOLBF, 4096);
  return true;
}

void SoundLog::Write(std::int64_t frame, double time, std::string_view kind, std::string_view name, bool muted) {
  if (!file_) return;
  std::fprintf(file_, "frame %lld time %.3f %.*s %.*s%s\n", static_cast<long long>(frame), time,
               static_cast<int>(kind.size()), kind.data(), static_cast<int>(name.size()), name.data(),
               muted ? " muted" : "");
}

}  // namespace eng
