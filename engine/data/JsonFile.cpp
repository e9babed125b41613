#include "engine/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/data/JsonTreeBuilder.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// "32 MiB", "64 KiB", "1.5 MiB": sizes as a person reads them.
std::string ShowSize(std::uintmax_t bytes) {
  const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1024.0 && unit < 4) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  if (unit == 0 || value == static_cast<double>(static_cast<std::uintmax_t>(value)))
    std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

// What a file that is not a regular one is, for "cannot read: it is ...".
std::string NotRegular(mode_t mode) {
  // The wording for a folder stays what it always was; the rest name themselves.
  if (S_ISDIR(mode)) return "it is a folder, not a file (not a regular file)";
  const char* what = S_ISFIFO(mode)   ? "a named pipe (FIFO)"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something other than a file";
  return std::string("it is ") + what + ", not a regular file";
}

FileStamp StampFrom(const struct stat& info) {
  FileStamp s;
  s.device = static_cast<std::uintmax_t>(info.st_dev);
  s.inode = static_cast<std::uintmax_t>(info.st_ino);
  s.size = static_cast<std::uintmax_t>(info.st_size);
  s.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  s.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return s;
}

// Number of bytes of the UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // Overlong forms and surrogates are not UTF-8 either.
  const unsigned char second = byte(i + 1);
  if (lead == 0xE0 && second < 0xA0) return 0;
  if (lead == 0xED && second > 0x9F) return 0;
  if (lead == 0xF0 && second < 0x90) return 0;
  if (lead == 0xF4 && second > 0x8F) return 0;
  return n;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const std::size_t n = c >= 0x80 ? Utf8Length(text, i) : 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    out += escaped;
    ++i;
  }
  return out;
}

std::optional<Json> ParseJsonText(std::string_view text, std::string_view shownName, std::string& error) {
  Json doc;
  JsonTreeBuilder builder(doc);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    error = std::string(shownName) + ": not valid JSON: " + PrintableText(e.what());
    return std::nullopt;
  }
  if (!parsed) {
    // A number the parser cannot hold (1e999) is a value problem: say which item it is.
    if (builder.errorId() == 406) {
      error = std::string(shownName) + ": " + (builder.errorPointer().empty() ? "/" : builder.errorPointer()) +
              ": not a finite number; numbers go from about -3.4e38 to 3.4e38";
      return std::nullopt;
    }
    // The library says "[json.exception.parse_error.101] parse error at line 3, column 8: <what>".
    std::string what = builder.error();
    std::string where;
    if (auto at = what.find(" at line "); at != std::string::npos) {
      auto colon = what.find(": ", at);
      if (colon != std::string::npos) {
        where = what.substr(at + 4, colon - at - 4);
        what = what.substr(colon + 2);
      }
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
      what = "the file is empty; it should hold a JSON object";
    // What the parser last read is the file's own bytes: never echo them raw.
    error =
        std::string(shownName) + ": " + (where.empty() ? "" : where + ": ") + "not valid JSON: " + PrintableText(what);
    return std::nullopt;
  }
  if (!builder.duplicateKey().empty()) {
    error = std::string(shownName) + ": " + builder.duplicateKey() +
            ": this key is given twice in the same object; keep one";
    return std::nullopt;
  }
  return doc;
}

std::optional<FileStamp> StampOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return StampFrom(info);
}

std::string RegularFileProblem(const fs::path& file, bool* missing) {
  struct stat info {};
  const bool there = ::stat(file.c_str(), &info) == 0;
  if (missing) *missing = !there;
  if (!there) return std::strerror(errno);
  return S_ISREG(info.st_mode) ? std::string() : NotRegular(info.st_mode);
}

std::optional<int> JsonInt(const Json& v) {
  if (v.is_number_unsigned()) {
    if (v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
      return std::nullopt;
    return static_cast<int>(v.get<unsigned long long>());
  }
  if (v.is_number_integer()) {
    const long long x = v.get<long long>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(x);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string_view shownName, const FileCap& cap,
                                         std::string& error, FileStamp* stamp, ReadFailure* failure) {
  auto fail = [&](const std::string& why, ReadFailure kind = ReadFailure::CannotRead) -> std::optional<std::string> {
    error = std::string(shownName) + ": cannot read: " + why;
    if (failure) *failure = kind;
    return std::nullopt;
  };
  // Plain system calls: the reason for a failure is kept exactly, so that callers can tell a
  // file they could not read from one that holds the wrong thing. Opening without blocking
  // keeps a named pipe from holding the game until someone writes into it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int why = errno;
    ::close(fd);
    return fail(std::strerror(why));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(NotRegular(info.st_mode), ReadFailure::NotRegular);
  }
  const std::string tooLarge = "more than " + std::string(cap.kind) + " may hold (" + ShowSize(cap.maxBytes) + ")";
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > cap.maxBytes) {
    ::close(fd);
    return fail("it is " + std::to_string(size) + " bytes, " + tooLarge, ReadFailure::TooLarge);
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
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
    // A file still growing while it is read is held to the same cap.
    if (bytes.size() > cap.maxBytes) {
      ::close(fd);
      return fail("it grew while being read, to " + tooLarge, ReadFailure::TooLarge);
    }
  }
  ::close(fd);
  if (stamp) *stamp = StampFrom(info);
  return bytes;
}

std::optional<Json> ReadJsonFile(const fs::path& file, std::string_view shownName, const FileCap& cap,
                                 std::string& error, FileStamp* stamp) {
  std::optional<std::string> bytes = ReadWholeFile(file, shownName, cap, error, stamp);
  if (!bytes) return std::nullopt;
  return ParseJsonText(*bytes, shownName, error);
}

std::string JsonPointerKey(std::string_view pointer, std::string_view key) {
  std::string out(pointer);
  out += '/';
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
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
      std::string_view s = v.get_ref<const std::string&>();
      if (s.size() > 40) {
        // Cut between characters, never inside one.
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        return "the string \"" + PrintableText(s.substr(0, cut)) + "...\"";
      }
      return "the string \"" + PrintableText(s) + "\"";
    }
    case Json::value_t::array:
      return v.empty() ? "an empty list"
                       : "a list of " + std::to_string(v.size()) + (v.size() == 1 ? " item" : " items");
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

std::string WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string_view tempPrefix) {
  // A name of its own for every write: two copies of the game saving into one folder at
  // once would otherwise write into the same temporary and rename a mix of both.
  std::string tempName = (tempPrefix.empty() ? file.string() + ".tmp." : std::string(tempPrefix)) + "XXXXXX";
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
