#include "engine/data/ProgressStore.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Moves `from` to `base`, or when that is taken to `base`.1, `base`.2 ...: an earlier kept
// copy may be the only one of a player's progress, so it is never replaced. Returns the
// name used, or nullopt and `why`.
std::optional<fs::path> MoveAside(const fs::path& from, const std::string& base, std::string& why) {
  for (int n = 0; n < 1000; ++n) {
    const fs::path to = n == 0 ? fs::path(base) : fs::path(base + "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system that cannot refuse to replace: look first, then rename.
      std::error_code ec;
      const fs::file_type there = fs::symlink_status(to, ec).type();
      if (there != fs::file_type::not_found) {
        if (there == fs::file_type::none) {
          why = ec.message();
          return std::nullopt;
        }
        continue;
      }
      if (::rename(from.c_str(), to.c_str()) == 0) return to;
    }
    why = std::strerror(errno);
    return std::nullopt;
  }
  why = "there are too many earlier copies";
  return std::nullopt;
}

}  // namespace

ProgressStore::ProgressStore(fs::path dir) : file_(dir / kFileName) { Load(); }

void ProgressStore::Load() {
  const std::string shown = file_->string();
  std::error_code ec;
  const fs::file_status entry = fs::symlink_status(*file_, ec);
  if (entry.type() == fs::file_type::not_found) return;  // a fresh install
  // A file that cannot be read may still hold good progress (a passing disk or permission
  // fault): it stays where it is and is not written over, however long this run plays.
  auto hold = [&](const std::string& problem) {
    holdReason_ = problem;
    Log::Error(problem + "; it is left as it is and this run's progress is kept in memory only");
  };
  if (ec) return hold(shown + ": cannot read: " + ec.message());
  std::string problem;
  std::optional<std::string> bytes = ReadWholeFile(*file_, shown, kProgressFileCap, problem);
  if (!bytes) return hold(problem);
  std::optional<Json> doc = ParseJsonText(*bytes, shown, problem);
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
  std::string why;
  if (std::optional<fs::path> aside = MoveAside(*file_, file_->string() + ".corrupt", why)) {
    Log::Error(problem + "; kept as " + aside->filename().string() + ", starting with empty progress");
    return;
  }
  hold(problem + "; could not keep it aside (" + why + ")");
}

void ProgressStore::Save() {
  if (!file_) return;
  if (!holdReason_.empty()) {
    lastWriteOk_ = false;
    if (!toldHeld_)
      Log::Error("progress not saved: " + holdReason_ + "; it is not written over while the game runs (the values still hold until the game closes)");
    toldHeld_ = true;
    return;
  }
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
