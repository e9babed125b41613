#include "engine/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace eng {
namespace fs = std::filesystem;

namespace {

// Follows the parser through the document to name where a repeated key sits.
class DuplicateKeyFinder {
 public:
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        StepIntoElement();
        frames_.push_back({event == Json::parse_event_t::array_start, -1, {}, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!frames_.empty() && parsed.is_string()) {
          Frame& f = frames_.back();
          f.key = parsed.get<std::string>();
          if (!f.keys.insert(f.key).second && first_.empty()) first_ = Pointer();
        }
        break;
      case Json::parse_event_t::value:
        StepIntoElement();
        break;
    }
    return true;
  }
  // Pointer of the first repeated key, or empty.
  const std::string& first() const { return first_; }

 private:
  struct Frame {
    bool array;
    long index;
    std::string key;
    std::set<std::string> keys;
  };
  void StepIntoElement() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  std::string Pointer() const {
    std::string p;
    for (const Frame& f : frames_)
      p = f.array ? JsonPointerIndex(p, static_cast<std::size_t>(f.index)) : JsonPointerKey(p, f.key);
    return p;
  }
  std::vector<Frame> frames_;
  std::string first_;
};

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string_view shownName, std::string& error) {
  DuplicateKeyFinder finder;
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end(), std::ref(finder), /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    // The library says "[json.exception.parse_error.101] parse error at line 3, column 8: <what>".
    std::string what = e.what();
    std::string where;
    if (auto at = what.find(" at line "); at != std::string::npos) {
      auto colon = what.find(": ", at);
      if (colon != std::string::npos) {
        where = what.substr(at + 4, colon - at - 4);
        what = what.substr(colon + 2);
      }
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) what = "the file is empty; it should hold a JSON object";
    error = std::string(shownName) + ": " + (where.empty() ? "" : where + ": ") + "not valid JSON: " + what;
    return std::nullopt;
  } catch (const std::exception& e) {
    error = std::string(shownName) + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
  if (!finder.first().empty()) {
    error = std::string(shownName) + ": " + finder.first() + ": this key is given twice in the same object; keep one";
    return std::nullopt;
  }
  return doc;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string_view shownName, std::string& error) {
  auto fail = [&](const char* why) -> std::optional<std::string> {
    error = std::string(shownName) + ": cannot read: " + why;
    return std::nullopt;
  };
  // Plain system calls: the reason for a failure is kept exactly, so that callers can tell a
  // file they could not read from one that holds the wrong thing.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail("it is a folder, not a file");
  }
  std::string bytes;
  if (S_ISREG(info.st_mode) && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int why = errno;
      ::close(fd);
      return fail(std::strerror(why));
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::optional<Json> ReadJsonFile(const fs::path& file, std::string_view shownName, std::string& error) {
  std::optional<std::string> bytes = ReadWholeFile(file, shownName, error);
  if (!bytes) return std::nullopt;
  return ParseJsonText(*bytes, shownName, error);
}

std::string JsonPointerKey(std::string_view pointer, std::string_view key) {
  std::string out(pointer);
  out += '/';
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string JsonPointerIndex(std::string_view pointer, std::size_t index) {
  return std::string(pointer) + "/" + std::to_string(index);
}

std::string DescribeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "the number " + v.dump();
    case Json::value_t::number_float: return "the number " + v.dump();
    case Json::value_t::string: {
      std::string s = v.get<std::string>();
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "the string \"" + s + "\"";
    }
    case Json::value_t::array: return v.empty() ? "an empty list" : "a list of " + std::to_string(v.size()) + (v.size() == 1 ? " item" : " items");
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

namespace {

// A crash between creating a temporary and renaming it leaves the temporary behind. Ones
// older than an hour belong to no write still going on (a write takes moments), so they
// are removed; so is the fixed name `<file>.tmp` that earlier versions of the game used.
void RemoveLeftoverTemporaries(const fs::path& dir, const std::string& fileName) {
  const std::string legacy = fileName + ".tmp";
  const std::string prefix = legacy + ".";
  const auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    if (name == legacy) {
      if (it->is_regular_file(entryError)) fs::remove(it->path(), entryError);
    } else if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      if (it->is_regular_file(entryError) && it->last_write_time(entryError) < cutoff && !entryError)
        fs::remove(it->path(), entryError);
    }
  }
}

}  // namespace

std::string WriteFileAtomically(const fs::path& file, std::string_view bytes) {
  // A name of its own for every write: two copies of the game saving into one folder at
  // once would otherwise write into the same temporary and rename a mix of both.
  std::string tempName = file.string() + ".tmp.XXXXXX";
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create a temporary file beside " + file.string() + ": " + std::strerror(errno);
  const fs::path temp = tempName;
  auto fail = [&](const char* step) {
    std::string why = std::string(step) + " " + temp.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot sync");
  if (::close(fd) != 0) {
    std::string why = "cannot close " + temp.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return why;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    std::string why = "cannot replace " + file.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return why;
  }
  // The rename itself must reach the disk too, or a power cut could bring the old file back.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  RemoveLeftoverTemporaries(dir, file.filename().string());
  return {};
}

}  // namespace eng
