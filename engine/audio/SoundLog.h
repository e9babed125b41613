#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

// Every sound the game starts and every change of music, a line each, for tests and for
// hearing a run on paper:
//   frame 412 time 6.867 sound part_pickup
//   frame 1630 time 27.167 music music_battle
//   frame 1700 time 28.333 sound punch muted
// "muted" marks what would have been heard with the sound on.
class SoundLog {
 public:
  SoundLog() = default;
  ~SoundLog();
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  // Starts a new file (replacing a regular file there). False with `error` naming the
  // file when it cannot be written or is not a file (a folder, a pipe, a device).
  bool Open(const std::string& path, std::string& error);
  // Writes to a stream already opened for it (see OutputFile), closing it when done.
  void Adopt(std::FILE* file, const std::string& path);
  bool open() const { return file_ != nullptr; }
  void Write(std::int64_t frame, double time, std::string_view kind, std::string_view name, bool muted);
  // Set from the first line that did not reach the file (a full disk), as "<path>: <why>";
  // nothing more is written after it.
  const std::string& failure() const { return failure_; }
  // Closes the file; false with `error` when any line was lost.
  bool Close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string failure_;
};

}  // namespace eng
