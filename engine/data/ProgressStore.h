#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/JsonFile.h"
#include "engine/data/KeyValueFile.h"

namespace eng {

// Integer keys kept across launches in <data dir>/progress.json (a JSON object of integers).
// Every change is written at once and atomically, so a crash leaves the old or the new
// values, never a torn file. A write that fails is logged; the value still holds in memory
// for this run. Without a directory the store lives in memory only. When progress.json is a
// symbolic link (a player keeping it in a synced folder), the link stays and its target is
// what gets written.
class ProgressStore {
 public:
  static constexpr const char* kFileName = "progress.json";
  // A handful of keys takes a few hundred bytes; anything near this size is not ours, and
  // parsing a big one would take most of a minute and a gigabyte before the first frame.
  static constexpr std::uintmax_t kMaxFileBytes = kProgressFileCap.maxBytes;

  explicit ProgressStore(Logger& log);  // in memory only
  // Reads <dir>/progress.json. A corrupt, foreign or oversized file is reported, kept beside
  // as progress.json.corrupt (progress.json.corrupt.1, .2 ... when that name is taken) and
  // read as empty. A file that cannot be read, or is no regular file (a folder, a pipe), is
  // reported and left alone: the store then starts empty and never writes over it (the
  // first change says so once). Temporary files of saves whose process is gone are cleared.
  // A whole number past the largest int is read as the largest (logged).
  ProgressStore(Logger& log, std::filesystem::path dir);

  bool HasKey(std::string_view key) const;
  // 0 for a missing key.
  int GetInt(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  // Several keys in one write: either all of them reach the disk or none.
  void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  // Forgets every key (and writes the empty store).
  void DeleteAll();
  // For a stored value the caller knows cannot be right (a level below 1): the file is
  // treated as damaged, reported as "<file>: /<key>: expects <expected>, got <value>", kept
  // aside like a file that does not parse, and the store starts empty.
  void SetAsideAsDamaged(std::string_view key, std::string_view expected);

  const std::map<std::string, int, std::less<>>& values() const { return values_; }
  // The file, or nullopt for a store in memory.
  const std::optional<std::filesystem::path>& file() const { return file_.file(); }
  // Where the store tells what goes wrong (its engine's log).
  Logger& log() const { return file_.log(); }
  // False after a write that did not reach the disk (until the next good one).
  bool lastWriteOk() const { return file_.lastWriteOk(); }

 private:
  void Save();

  KeyValueFile file_;
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace eng
