#pragma once
// Reading JSON data files with messages a person can act on.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

// The most the game reads of one kind of file. Data files are small; anything far larger
// is a mistake (or not a data file at all), and reading it whole would stall the game and
// take its memory, so it is refused with the cap in the message.
struct FileCap {
  const char* kind;  // "a scene file", as messages name it
  std::uintmax_t maxBytes;
};
inline constexpr FileCap kSceneFileCap{"a scene file", std::uintmax_t{32} << 20};
inline constexpr FileCap kTemplateFileCap{"a template file", std::uintmax_t{32} << 20};
inline constexpr FileCap kBuildListCap{"the build list", std::uintmax_t{64} << 10};
inline constexpr FileCap kTextResourceCap{"a text resource", std::uintmax_t{1} << 20};
inline constexpr FileCap kSettingsFileCap{"a settings file", std::uintmax_t{64} << 10};
inline constexpr FileCap kProgressFileCap{"the progress file", std::uintmax_t{1} << 20};

// Which file was read, and which version of it: equal stamps mean nothing changed it since.
struct FileStamp {
  std::uintmax_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of what is at `file` now, or nullopt when nothing readable is there.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// Why a read failed, for callers that treat an oversized file (damaged) apart from one that
// cannot be read at all (which may still hold good data).
enum class ReadFailure { CannotRead, NotRegular, TooLarge };

// Reads all of `file`, which must be a regular file of at most `cap.maxBytes` (a folder, a
// pipe or a device is refused without waiting on it). On failure returns nullopt and sets
// `error` to "<shownName>: cannot read: <why>" (and `failure`, when given). `stamp`, when
// given, receives what was read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string_view shownName,
                                         const FileCap& cap, std::string& error, FileStamp* stamp = nullptr,
                                         ReadFailure* failure = nullptr);
// Reads and parses `file`. Comments (// and /* */) are allowed; a key given twice in one
// object is an error. On failure returns nullopt and sets `error` to one message that
// starts with `shownName` ("scenes/level01.json: line 3, column 8: not valid JSON: ...").
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string_view shownName, const FileCap& cap,
                                 std::string& error, FileStamp* stamp = nullptr);
// The same for text already in memory. Parsing takes time in proportion to the text.
std::optional<Json> ParseJsonText(std::string_view text, std::string_view shownName, std::string& error);

// JSON Pointer steps: "/objects" + "4" ...; keys are escaped as the standard says.
std::string JsonPointerKey(std::string_view pointer, std::string_view key);
std::string JsonPointerIndex(std::string_view pointer, std::size_t index);

// The value as an int when it is a whole number that fits one (2.0 does, 2.5 does not).
std::optional<int> JsonInt(const Json& value);

// What is at `file`: a regular file (empty), nothing ("missing"), or something else
// ("it is a folder, not a file (not a regular file)", "it is a named pipe (FIFO), ...").
std::string RegularFileProblem(const std::filesystem::path& file, bool* missing = nullptr);

// "a number", "a string \"abc\"", "a list of 3 items", ... for "expects X, got Y".
std::string DescribeJson(const Json& value);
// `text` safe to print: control characters and bytes that are not UTF-8 shown as \xNN.
std::string PrintableText(std::string_view text);

// Writes `bytes` to `file` so that a crash leaves either the old or the new content:
// a temporary file of a unique name in the same folder, flushed and synced, then renamed
// over the old one; a failed write removes its temporary. The file gets mode 0600.
// The temporary's name is `tempPrefix` (default "<file>.tmp.") and six random characters.
// Returns an empty string on success, else what failed.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string_view tempPrefix = {});

}  // namespace eng
