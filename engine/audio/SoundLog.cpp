#include "engine/audio/SoundLog.h"

#include <cerrno>
#include <cstring>

#include "engine/core/OutputFile.h"

namespace eng {

SoundLog::~SoundLog() {
  if (file_) std::fclose(file_);
}

bool SoundLog::Open(const std::string& path, std::string& error) {
  OutputFile out;
  std::FILE* file = out.Open(path, error) ? out.Take(error) : nullptr;
  if (!file) {
    error = "cannot write the sound log " + error;
    return false;
  }
  Adopt(file, path);
  return true;
}

void SoundLog::Adopt(std::FILE* file, const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = file;
  path_ = path;
  failure_.clear();
  // Line by line: a run that ends by a crash or a kill still leaves what it played, and a
  // full disk is known at the line it took.
  std::setvbuf(file_, nullptr, _IOLBF, 4096);
}

void SoundLog::Write(std::int64_t frame, double time, std::string_view kind, std::string_view name, bool muted) {
  if (!file_ || !failure_.empty()) return;
  const int n = std::fprintf(file_, "frame %lld time %.3f %.*s %.*s%s\n", static_cast<long long>(frame), time,
                             static_cast<int>(kind.size()), kind.data(), static_cast<int>(name.size()), name.data(),
                             muted ? " muted" : "");
  if (n < 0 || std::ferror(file_)) failure_ = path_ + ": " + std::strerror(errno);
}

bool SoundLog::Close(std::string& error) {
  if (!file_) return failure_.empty() || (error = failure_, false);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failure_.empty() && !closed) failure_ = path_ + ": " + std::strerror(errno);
  if (failure_.empty()) return true;
  error = failure_;
  return false;
}

}  // namespace eng
