// Bytes as progress.json, then a start of the game's store. Whatever the file, loading
// never crashes, and values it accepted survive a save and a second start unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Logger.h"
#include "engine/data/ProgressStore.h"

namespace fs = std::filesystem;

namespace {
// A scratch folder of this process's own, removed when it ends.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "sr-fuzz-progress-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    path = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};
const fs::path& Folder() {
  static const ScratchFolder dir;
  return dir.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = Folder();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  std::ofstream(dir / eng::ProgressStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::Logger log;
  log.SetEcho(false);
  eng::ProgressStore store(log, dir);
  const auto read = store.values();
  if (!read.empty()) {
    store.SetInts({});  // the same values, saved
    if (eng::ProgressStore(log, dir).values() != read) __builtin_trap();
  }
  return 0;
}
