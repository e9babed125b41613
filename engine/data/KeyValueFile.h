#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/data/JsonFile.h"

namespace eng {

class Logger;

// What a store calls its file and its contents in messages.
struct KeyValueFileKind {
  const char* fileName;  // "progress.json"
  const FileCap* cap;
  const char* contents;  // "progress": "progress not saved: ..."
  const char* fresh;     // "empty progress": "starting with empty progress"
  const char* objectOf;  // "a JSON object of integers": what the whole file must be
  const char* inMemory;  // "this run's progress is kept in memory only"
};

// A JSON object of a few keys in <data dir>/<file>, for stores of what a player chose or
// reached. Every save is atomic, so a crash leaves the old or the new values. A corrupt,
// foreign or oversized file is reported and kept beside as <file>.corrupt (.corrupt.1, .2 ...
// when that name is taken); a file that cannot be read, or is no regular file, is reported
// and left alone and never written over this run. A symbolic link stays a link and its
// target is written. Temporary files of saves whose process is gone are cleared on opening.
class KeyValueFile {
 public:
  KeyValueFile(const KeyValueFileKind& kind, Logger& log) : kind_(kind), log_(log) {}  // in memory only
  KeyValueFile(const KeyValueFileKind& kind, Logger& log, const std::filesystem::path& dir)
      : kind_(kind), log_(log), file_(dir / kind.fileName) {}

  // Given each key and value; returns what the value should be ("a 32-bit integer") when
  // it cannot be one of the store's, else nullopt.
  using ReadValue = std::function<std::optional<std::string>(const std::string& key, const Json& value)>;
  // Reads the file through `read`. False when what was read must not be used (the file was
  // kept aside or held): the caller then starts empty.
  bool Load(const ReadValue& read);
  // Writes `doc` over the file (nothing for a store in memory, nor while held).
  void Save(const Json& doc);
  // Treats the file as damaged: `problem` starts the message.
  void SetAside(const std::string& problem);

  const std::optional<std::filesystem::path>& file() const { return file_; }
  bool lastWriteOk() const { return lastWriteOk_; }
  const KeyValueFileKind& kind() const { return kind_; }
  // Where what goes wrong with the file is told.
  Logger& log() const { return log_; }

 private:
  void Hold(const std::string& problem);
  bool LoadFrom(const std::filesystem::path& target, const ReadValue& read);

  const KeyValueFileKind& kind_;
  Logger& log_;
  std::optional<std::filesystem::path> file_;
  bool lastWriteOk_ = true;
  std::string holdReason_;  // why the file is not to be written over; empty while saving
  bool toldHeld_ = false;
};

}  // namespace eng
