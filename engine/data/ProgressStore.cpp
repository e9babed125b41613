/*
 * Answers reads from a sorted map in memory and mirrors that map to a JSON file through file_.
 * Opening a directory fills the map from the disk once. After that SetInts and DeleteAll change
 * the map first and then write the whole of it out again, so a write that fails still leaves the
 * new values readable.
 */
#include "engine/data/ProgressStore.h"

#include <limits>

#include "engine/core/Logger.h"
#include "engine/data/JsonFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// KeyValueFile keeps a reference to this and does not copy it, so it has to live as long as any
// store does.
constexpr KeyValueFileKind kProgressKind{
    ProgressStore::kFileName, &kProgressFileCap,           "progress",
    "empty progress",         "a JSON object of integers", "this run's progress is kept in memory only"};
}  // namespace

ProgressStore::ProgressStore(Logger& log) : file_(kProgressKind, log) {}

ProgressStore::ProgressStore(Logger& log, fs::path dir) : file_(kProgressKind, log, dir) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  const bool good = file_.Load([this, &log](const std::string& key, const Json& value) -> std::optional<std::string> {
    if (!value.is_number_integer()) return "a 32-bit integer";
    // A count that outgrew 32 bits is read as the largest one rather than throwing the whole
    // file away; the key's owner decides what that means. Below the smallest is damage.
    const bool tooLarge = value.is_number_unsigned()
                              ? value.get<unsigned long long>() > static_cast<unsigned long long>(kLargest)
                              : value.get<long long>() > kLargest;
    // The comparison above stays unsigned for unsigned values, because 18446744073709551615 taken
    // as a long long would be -1 and not look too large.
    if (tooLarge) {
      log.Warning((file() ? file()->string() : std::string(kFileName)) + ": " + JsonPointerKey("", key) + ": " +
                  value.dump() + " is past the largest 32-bit integer: read as " + std::to_string(kLargest));
      values_[key] = kLargest;
      return std::nullopt;
    }
    // Whatever gets here is at most kLargest, so it fits a long long and only the lower bound is
    // left to test.
    if (value.get<long long>() < std::numeric_limits<int>::min()) return "a 32-bit integer";
    values_[key] = value.get<int>();
    return std::nullopt;
  });
  // Keys accepted before a refused one are already in the map, so they are dropped here.
  if (!good) values_.clear();
}

void ProgressStore::Save() {
  Json doc = Json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  file_.Save(doc);
}

// The message is put together before the map is cleared, since `it` points into the map.
void ProgressStore::SetAsideAsDamaged(std::string_view key, std::string_view expected) {
  const auto it = values_.find(key);
  const std::string got = it == values_.end() ? "nothing" : "the number " + std::to_string(it->second);
  const std::string where = file() ? file()->string() : std::string("progress");
  values_.clear();
  file_.SetAside(where + ": " + JsonPointerKey("", key) + ": expects " + std::string(expected) + ", got " + got);
}

bool ProgressStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A stored 0 looks the same as a missing key; HasKey tells them apart.
int ProgressStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void ProgressStore::SetInt(std::string_view key, int value) { SetInts({{key, value}}); }

// A key given twice keeps its last value.
void ProgressStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  for (auto& [k, v] : values) {
    auto it = values_.find(k);
    if (it == values_.end())
      values_.emplace(std::string(k), v);
    else
      it->second = v;
  }
  Save();
}

void ProgressStore::DeleteAll() {
  values_.clear();
  Save();
}

}  // namespace eng
