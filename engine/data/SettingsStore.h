#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/KeyValueFile.h"

namespace eng {

// What the player chose (sound on or off), kept across launches in <data dir>/settings.json,
// a JSON object of true/false values: {"sound": false}. Its own file beside progress.json,
// with the same care (KeyValueFile.h): atomic saves, a damaged file kept aside as
// settings.json.corrupt, one that cannot be read left alone. Forgetting the progress leaves
// it be. Without a directory the store lives in memory only.
class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";

  explicit SettingsStore(Logger& log);  // in memory only
  SettingsStore(Logger& log, const std::filesystem::path& dir);

  // `otherwise` for a key never set.
  bool GetBool(std::string_view key, bool otherwise) const;
  // Written at once.
  void SetBool(std::string_view key, bool value);

  const std::map<std::string, bool, std::less<>>& values() const { return values_; }
  const std::optional<std::filesystem::path>& file() const { return file_.file(); }
  bool lastWriteOk() const { return file_.lastWriteOk(); }

 private:
  KeyValueFile file_;
  std::map<std::string, bool, std::less<>> values_;
};

}  // namespace eng
