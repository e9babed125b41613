#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Replay.h"

namespace eng {

// Writes a recording line by line as the run goes, through the C library's buffer: a
// crash loses at most the last few kilobytes, and the file then reads as cut short. Once
// the file is open, nothing here allocates; the buffer is written out in whole chunks.
class ReplayWriter final : public InputRecorder {
 public:
  ReplayWriter() = default;
  ~ReplayWriter() override;
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Creates (or replaces) the file, so a folder that takes no writes is known before play.
  // False with `error` naming the file; a folder, a pipe or a device is refused.
  bool Open(const std::filesystem::path& file, std::string& error);
  // Writes to a stream already opened for it (see OutputFile), closing it when done.
  void Adopt(std::FILE* file, const std::filesystem::path& path);
  bool open() const { return file_ != nullptr; }
  // What the run starts from; once, before the first frame's records.
  void WriteStart(const ReplayStart& start);

  // The frame about to run lasts dt; equal steps in a row are written as one line.
  void FrameTime(float dt);
  void ScreenChanged(std::int64_t frame, const Screen& screen);
  void Record(std::int64_t frame, const InputRecord& record) override;
  // Writes the end record and closes the file. False with `error` when anything written
  // since Open did not reach the disk.
  bool Finish(std::int64_t frames, std::uint64_t stateHash, std::string& error);
  // Set once a chunk did not reach the file (a full disk), as "<path>: <why>".
  const std::string& failure() const { return failure_; }

 private:
  void FlushFrameTimes();
  void Line(const char* text, std::size_t size);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::string failure_;
  float runTime_ = 0.0f;
  std::int64_t runLength_ = 0;
};

}  // namespace eng
