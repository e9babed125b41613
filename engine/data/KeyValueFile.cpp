#include "engine/data/KeyValueFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/Logger.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

// Where the values really are: the file itself, or the end of its chain of links (a player
// may keep it in a synced folder). Writing there keeps the link; renaming over the link
// would put a plain file in its place and leave the target with old values.
std::optional<fs::path> FinalTarget(const fs::path& file, std::string& why) {
  fs::path at = file;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) {
      why = ec.message();
      return std::nullopt;
    }
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  why = std::strerror(ELOOP);
  return std::nullopt;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// A save's temporary is "<file>.tmp.<pid>.XXXXXX": the pid tells a later start whether the
// save that made it can still finish.
std::string TemporaryPrefix(const fs::path& target) {
  return target.string() + ".tmp." + std::to_string(::getpid()) + ".";
}

bool WriterGone(long pid) {
  // Our own pid on a leftover means an earlier process had it (a container starts the game
  // with the same pid every time): this process renames or removes its temporary before a
  // save returns, and only one store writes a folder.
  if (pid == ::getpid()) return true;
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
         errno == ESRCH;
}

// A save killed between creating its temporary and renaming it leaves the temporary
// behind. One whose writer is gone is removed; so is any older than an hour (a save takes
// moments, so its pid has been reused), the nameless-writer ones of earlier versions at
// that age, and the fixed name `<file>.tmp` of the oldest versions. A live copy of the game
// saving now never loses its temporary. Run when the store opens: the sweep after every save
// (WriteFileAtomically's) knows no writers, so it goes by age alone.
void ClearLeftoverTemporaries(const fs::path& target) {
  const std::string legacy = target.filename().string() + ".tmp";
  const std::string prefix = legacy + ".";
  constexpr std::size_t kRandomPart = 6;  // mkostemp's XXXXXX
  const auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    if (name != legacy && name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!it->is_regular_file(entryError) || entryError) continue;
    bool stale = name == legacy;
    if (!stale) {
      const bool old = it->last_write_time(entryError) < cutoff && !entryError;
      const std::string_view rest = std::string_view(name).substr(prefix.size());
      const std::size_t dot = rest.find('.');
      long pid = 0;
      const auto [end, parseError] = std::from_chars(rest.data(), rest.data() + (dot == rest.npos ? 0 : dot), pid);
      const bool named = dot != rest.npos && dot > 0 && parseError == std::errc() && end == rest.data() + dot &&
                         rest.size() - dot - 1 == kRandomPart;
      if (named)
        stale = old || WriterGone(pid);
      else if (rest.size() == kRandomPart)
        stale = old;
    }
    if (stale) fs::remove(it->path(), entryError);
  }
}

// Writes `bytes` over `target` so that a crash leaves the old or the new content, through
// a temporary whose name carries this process's id (see ClearLeftoverTemporaries).
std::string WriteAtomically(const fs::path& target, std::string_view bytes) {
  return WriteFileAtomically(target, bytes, TemporaryPrefix(target));
}

// Moves `from` to `base`, or when that is taken to `base`.1, `base`.2 ...: an earlier kept
// copy may be the only one of a player's values, so it is never replaced. Returns the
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

// A file that cannot be read may still hold good values (a passing disk or permission
// fault): it stays where it is and is not written over, however long this run plays.
void KeyValueFile::Hold(const std::string& problem) {
  holdReason_ = problem;
  log_.Error(problem + "; it is left as it is and " + kind_.inMemory);
}

void KeyValueFile::SetAside(const std::string& problem) {
  const std::string starting = std::string("starting with ") + kind_.fresh;
  if (!file_ || !holdReason_.empty()) {
    log_.Error(problem + "; " + starting);
    return;
  }
  std::string why;
  if (std::optional<fs::path> target = FinalTarget(*file_, why)) {
    std::error_code ec;
    if (fs::symlink_status(*target, ec).type() == fs::file_type::not_found) {
      log_.Error(problem + "; " + starting);
      return;
    }
    if (std::optional<fs::path> aside = MoveAside(*target, target->string() + ".corrupt", why)) {
      // Beside the link the file name says where; a target elsewhere needs its folder too.
      const std::string kept = *target == *file_ ? aside->filename().string() : aside->string();
      log_.Error(problem + "; kept as " + kept + ", " + starting);
      return;
    }
  }
  Hold(problem + "; could not keep it aside (" + why + ")");
}

bool KeyValueFile::Load(const ReadValue& read) {
  if (!file_) return true;
  const std::string shown = file_->string();
  std::error_code ec;
  if (fs::symlink_status(*file_, ec).type() == fs::file_type::not_found) {  // a fresh install
    ClearLeftoverTemporaries(*file_);
    return true;
  }
  if (ec) return Hold(shown + ": cannot read: " + ec.message()), false;
  std::string problem;
  const std::optional<fs::path> target = FinalTarget(*file_, problem);
  if (!target) return Hold(shown + ": cannot read: " + problem), false;
  const fs::file_status entry = fs::status(*target, ec);
  if (entry.type() == fs::file_type::not_found) {
    // A link made before the first save: that save creates its target. A target whose
    // folder is missing too (a drive not mounted) may hold the real values: hold.
    if (fs::is_directory(FolderOf(*target), ec)) return ClearLeftoverTemporaries(*target), true;
    return Hold(shown + ": cannot read: " + std::strerror(ENOENT)), false;
  }
  if (ec) return Hold(shown + ": cannot read: " + ec.message()), false;
  if (entry.type() == fs::file_type::regular) ClearLeftoverTemporaries(*target);
  return LoadFrom(*target, read);
}

bool KeyValueFile::LoadFrom(const fs::path& target, const ReadValue& read) {
  const std::string shown = file_->string();
  std::string problem;
  // The reader refuses folders, pipes and devices without waiting on them: those are held.
  // A file far larger than the store ever writes cannot be good: it is kept aside as
  // damaged, so this run can save again.
  ReadFailure failure = ReadFailure::CannotRead;
  std::optional<std::string> bytes = ReadWholeFile(target, shown, *kind_.cap, problem, nullptr, &failure);
  if (!bytes) {
    if (failure == ReadFailure::TooLarge)
      SetAside(problem);
    else
      Hold(problem);
    return false;
  }
  std::optional<Json> doc = ParseJsonText(*bytes, shown, problem);
  if (doc) {
    if (!doc->is_object()) {
      problem = shown + ": expects " + kind_.objectOf + ", got " + DescribeJson(*doc);
    } else {
      for (auto& [key, value] : doc->items()) {
        if (const std::optional<std::string> expected = read(key, value)) {
          problem = shown + ": " + JsonPointerKey("", key) + ": expects " + *expected + ", got " + DescribeJson(value);
          break;
        }
      }
    }
  }
  if (problem.empty()) return true;
  SetAside(problem);
  return false;
}

void KeyValueFile::Save(const Json& doc) {
  if (!file_) return;
  const std::string notSaved = std::string(kind_.contents) + " not saved: ";
  if (!holdReason_.empty()) {
    lastWriteOk_ = false;
    if (!toldHeld_)
      log_.Error(notSaved + holdReason_ +
                 "; it is not written over while the game runs (the values still hold until the game closes)");
    toldHeld_ = true;
    return;
  }
  std::string why;
  const std::optional<fs::path> target = FinalTarget(*file_, why);
  if (target)
    why = WriteAtomically(*target, doc.dump(2) + "\n");
  else
    why = "cannot follow the link " + file_->string() + ": " + why;
  lastWriteOk_ = why.empty();
  if (!lastWriteOk_) log_.Error(notSaved + why + " (the values still hold until the game closes)");
}

}  // namespace eng
