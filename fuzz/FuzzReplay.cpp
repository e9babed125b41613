// Bytes as a replay file: reading never crashes, and a file it accepts holds what a replay
// relies on (frame times adding up to the end's frame count, input in frame order within it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/ReplayReader.h"

namespace fs = std::filesystem;

namespace {
// A scratch file of this process's own, removed when it ends.
struct ScratchFile {
  fs::path path;
  ScratchFile() {
    std::string name = (fs::temp_directory_path() / "sr-fuzz-replay-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    path = fs::path(name) / "input.replay";
  }
  ~ScratchFile() {
    std::error_code ec;
    fs::remove_all(path.parent_path(), ec);
  }
};
const fs::path& File() {
  static const ScratchFile file;
  return file.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& file = File();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  // The seeds were recorded by this version; another one is refused at its third line.
  const auto replay = eng::ReadReplay(file, SR_GAME_VERSION, error);
  if (!replay) {
    if (error.empty()) __builtin_trap();  // refused without saying why
    return 0;
  }
  std::int64_t timed = 0;
  for (const eng::ReplayFrameTimes& run : replay->frameTimes) timed += run.frames;
  if (timed != replay->frames) __builtin_trap();
  std::int64_t last = 0;
  for (const eng::ReplayInput& input : replay->inputs) {
    if (input.frame < last || input.frame > replay->frames) __builtin_trap();
    last = input.frame;
  }
  return 0;
}
