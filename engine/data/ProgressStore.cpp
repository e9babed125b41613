#include "engine/data/ProgressStore.h"

#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"

namespace eng {
namespace fs = std::filesystem;

ProgressStore::ProgressStore(fs::path dir) : file_(dir / kFileName) { Load(); }

void ProgressStore::Load() {
  std::error_code ec;
  if (!fs::exists(*file_, ec)) return;  // a fresh install
  const std::string shown = file_->string();
  std::string problem;
  std::optional<Json> doc = ReadJsonFile(*file_, shown, problem);
  if (doc) {
    if (!doc->is_object()) {
      problem = shown + ": expects a JSON object of integers, got " + DescribeJson(*doc);
    } else {
      for (auto& [key, value] : doc->items()) {
        const bool fits = value.is_number_unsigned()
                              ? value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                              : value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                                    value.get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) {
          problem = shown + ": " + JsonPointerKey("", key) + ": expects a 32-bit integer, got " + DescribeJson(value);
          break;
        }
        values_[key] = value.get<int>();
      }
    }
  }
  if (problem.empty()) return;
  values_.clear();
  const fs::path aside = fs::path(file_->string() + ".corrupt");
  fs::rename(*file_, aside, ec);
  Log::Error(problem + (ec ? "; could not keep it aside (" + ec.message() + "), starting with empty progress"
                           : "; kept as " + aside.filename().string() + ", starting with empty progress"));
}

void ProgressStore::Save() {
  if (!file_) return;
  Json doc = Json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  const std::string why = WriteFileAtomically(*file_, doc.dump(2) + "\n");
  lastWriteOk_ = why.empty();
  if (!lastWriteOk_) Log::Error("progress not saved: " + why + " (the values still hold until the game closes)");
}

bool ProgressStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int ProgressStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void ProgressStore::SetInt(std::string_view key, int value) { SetInts({{key, value}}); }

void ProgressStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  for (auto& [k, v] : values) {
    auto it = values_.find(k);
    if (it == values_.end()) values_.emplace(std::string(k), v);
    else it->second = v;
  }
  Save();
}

void ProgressStore::DeleteAll() {
  values_.clear();
  Save();
}

ProgressStore& Progress() {
  static std::unique_ptr<ProgressStore> store;
  static std::uint64_t generation = 0;
  if (!store || generation != DataDirectoryGeneration()) {
    generation = DataDirectoryGeneration();
    if (const auto& dir = DataDirectory()) {
      store = std::make_unique<ProgressStore>(*dir);
    } else {
      Log::Warning("progress is kept in memory only: no data directory is set");
      store = std::make_unique<ProgressStore>();
    }
  }
  return *store;
}

}  // namespace eng
