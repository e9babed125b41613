/*
 * Keeps true/false settings in a map in memory and mirrors them to a key-value file. Given a
 * directory, the constructor fills the map from that file; afterwards reads are answered from the
 * map alone, while each set updates the map first and then saves the whole of it.
 */
#include "engine/data/SettingsStore.h"

namespace eng {
namespace {
constexpr KeyValueFileKind kSettingsKind{SettingsStore::kFileName,
                                         &kSettingsFileCap,
                                         "settings",
                                         "the default settings",
                                         "a JSON object of true/false settings",
                                         "this run's settings are kept in memory only"};
}  // namespace

SettingsStore::SettingsStore(Logger& log) : file_(kSettingsKind, log) {}

SettingsStore::SettingsStore(Logger& log, const std::filesystem::path& dir) : file_(kSettingsKind, log, dir) {
  const bool good = file_.Load([this](const std::string& key, const Json& value) -> std::optional<std::string> {
    if (!value.is_boolean()) return "true or false";
    values_[key] = value.get<bool>();
    return std::nullopt;
  });
  // A load that fails part way may already have put keys in the map; clearing it makes GetBool
  // answer with the caller's default for all of them.
  if (!good) values_.clear();
}

bool SettingsStore::GetBool(std::string_view key, bool otherwise) const {
  const auto it = values_.find(key);
  return it == values_.end() ? otherwise : it->second;
}

void SettingsStore::SetBool(std::string_view key, bool value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  Json doc = Json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  file_.Save(doc);
}

}  // namespace eng
