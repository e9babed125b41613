/*
 * Turns a run into text lines on one C stream: a header first, then inputs and screen changes as
 * they come, and an end record last. Every write goes through Line, which remembers the first
 * failure and drops what follows, so callers need not test each call and Finish reports the
 * outcome. Frame times are held back and written as runs, so an input or screen line can come
 * before the dt line that covers its frame; the frame number it carries places it. WriteStart has
 * to come after Open or Adopt, since without a stream lines are dropped silently.
 */
#include "engine/input/ReplayWriter.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/core/OutputFile.h"

namespace eng {
namespace {
namespace fmt = replay_format;

// Builds one line in a fixed buffer: a replay line is a handful of short words and numbers.
class LineBuilder {
 public:
  LineBuilder& Word(std::string_view w) {
    Space();
    // Text that does not fit is cut rather than overrunning: size_ stays at or below 158, so End
    // still has room for its newline. A 170-character first word keeps 158 characters, and the
    // finished line has 159 bytes.
    const std::size_t n = std::min(w.size(), kSize - 2 - size_);
    std::memcpy(buf_ + size_, w.data(), n);
    size_ += n;
    return *this;
  }
  template <class N>
  LineBuilder& Number(N value) {
    Space();
    // Shortest text that reads back to the same value, floats included.
    const auto r = std::to_chars(buf_ + size_, buf_ + kSize - 2, value);
    size_ = static_cast<std::size_t>(r.ptr - buf_);
    return *this;
  }
  const char* End(std::size_t& size) {
    buf_[size_++] = '\n';
    size = size_;
    return buf_;
  }

 private:
  void Space() {
    if (size_ > 0 && size_ < kSize - 2) buf_[size_++] = ' ';
  }
  static constexpr std::size_t kSize = 160;
  char buf_[kSize];
  std::size_t size_ = 0;
};

// The enum value is the index into the word table, so the two must keep the same order.
std::string_view KindWord(InputRecord::Kind k) { return fmt::kKindWords[static_cast<std::size_t>(k)]; }
}  // namespace

// Closes without an end record, and a run of frame times still held is not written; only Finish
// completes a recording.
ReplayWriter::~ReplayWriter() {
  if (file_) std::fclose(file_);
}

bool ReplayWriter::Open(const std::filesystem::path& file, std::string& error) {
  OutputFile out;
  std::FILE* f = out.Open(file, error) ? out.Take(error) : nullptr;
  if (!f) {
    error = "cannot write the recording " + error;
    return false;
  }
  Adopt(f, file);
  return true;
}

void ReplayWriter::Adopt(std::FILE* file, const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  file_ = file;
  path_ = path;
  failure_.clear();
}

// Keys go into a string, so their length is not bound by LineBuilder's buffer. The screen line
// uses LineBuilder for numbers that read back exactly.
void ReplayWriter::WriteStart(const ReplayStart& start) {
  std::string head;
  head += std::string(fmt::kMagic) + "\n";
  head += "format " + std::to_string(fmt::kVersion) + "\n";
  head += "game " + start.gameVersion + "\n";
  head += "seed " + std::to_string(start.seed) + "\n";
  head += "scene " + std::to_string(start.scene) + "\n";
  head += "levels " + std::to_string(start.levelLimit) + "\n";
  head += "frames " + std::to_string(start.frameLimit) + "\n";
  std::size_t n = 0;
  LineBuilder screen;
  screen.Word("screen").Number(start.screen.width).Number(start.screen.height).Number(start.screen.pixelRatio);
  const char* s = screen.End(n);
  head.append(s, n);
  for (const auto& [key, value] : start.stored) head += "stored " + key + " " + std::to_string(value) + "\n";
  for (const auto& [key, value] : start.settings) head += "setting " + key + (value ? " true\n" : " false\n");
  Line(head.data(), head.size());
}

void ReplayWriter::Line(const char* text, std::size_t size) {
  if (!file_ || !failure_.empty()) return;
  // Kept from the first failure on: the lines after it would only fail the same way.
  if (std::fwrite(text, 1, size, file_) != size || std::ferror(file_))
    failure_ = path_.string() + ": " + std::strerror(errno);
}

// Steps of 0.02, 0.02 and 0.01 write "dt 2 0.02" on the third call, while the 0.01 waits for a
// different step or for Finish. The comparison is exact, so the times read back unchanged.
void ReplayWriter::FrameTime(float dt) {
  if (runLength_ > 0 && dt != runTime_) FlushFrameTimes();
  runTime_ = dt;
  ++runLength_;
}

void ReplayWriter::FlushFrameTimes() {
  if (runLength_ == 0) return;
  LineBuilder b;
  std::size_t n = 0;
  const char* line = b.Word("dt").Number(runLength_).Number(runTime_).End(n);
  Line(line, n);
  runLength_ = 0;
}

void ReplayWriter::ScreenChanged(std::int64_t frame, const Screen& screen) {
  LineBuilder b;
  std::size_t n = 0;
  const char* line = b.Number(frame)
                         .Word(fmt::kScreenWord)
                         .Number(screen.width)
                         .Number(screen.height)
                         .Number(screen.pixelRatio)
                         .End(n);
  Line(line, n);
}

void ReplayWriter::Record(std::int64_t frame, const InputRecord& r) {
  using Kind = InputRecord::Kind;
  LineBuilder b;
  b.Number(frame).Word(KindWord(r.kind));
  switch (r.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      b.Word(fmt::kSourceWords[static_cast<std::size_t>(r.source)])
          .Number(r.finger)
          .Number(r.position.x)
          .Number(r.position.y);
      break;
    case Kind::SetPointer: b.Number(r.pressed ? 1 : 0).Number(r.position.x).Number(r.position.y); break;
    case Kind::KeyDown:
    case Kind::KeyUp: b.Word(KeyName(r.key)); break;
    // The frame and the kind word are the whole line.
    case Kind::FocusLost: break;
    case Kind::Joystick: b.Number(r.position.x).Number(r.position.y); break;
  }
  std::size_t n = 0;
  const char* line = b.End(n);
  Line(line, n);
}

bool ReplayWriter::Finish(std::int64_t frames, std::uint64_t stateHash, std::string& error) {
  if (!file_) {
    error = "the recording " + path_.string() + " was not open";
    return false;
  }
  // The last run is still held in memory and has to precede the end record.
  FlushFrameTimes();
  char hash[32];
  // Padded with zeros to 16 hex digits: 255 becomes 00000000000000ff.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stateHash));
  LineBuilder b;
  std::size_t n = 0;
  const char* line = b.Word("end").Number(frames).Word(hash).End(n);
  Line(line, n);
  // The stream's error flag and errno are read before fclose, which ends the stream and may change
  // errno. Closing also writes out what is still buffered, so a full disk may show up only there.
  const bool failed = std::ferror(file_) != 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(file_) == 0;
  // Cleared even when closing failed, so the destructor does not close the stream twice and a
  // second Finish returns false.
  file_ = nullptr;
  if (failure_.empty() && (failed || !closed))
    failure_ = path_.string() + ": " + std::strerror(failed ? writeErrno : errno);
  if (!failure_.empty()) {
    error = "the recording " + failure_ + " (it could not be written in full)";
    return false;
  }
  return true;
}

}  // namespace eng
