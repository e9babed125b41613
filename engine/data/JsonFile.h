#pragma once
// Reading JSON data files with messages a person can act on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

// Reads all of `file`. On failure returns nullopt and sets `error` to
// "<shownName>: cannot read: <why>".
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string_view shownName, std::string& error);
// Reads and parses `file`. Comments (// and /* */) are allowed; a key given twice in one
// object is an error. On failure returns nullopt and sets `error` to one message that
// starts with `shownName` ("scenes/level01.json: line 3, column 8: not valid JSON: ...").
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string_view shownName, std::string& error);
// The same for text already in memory.
std::optional<Json> ParseJsonText(std::string_view text, std::string_view shownName, std::string& error);

// JSON Pointer steps: "/objects" + "4" ...; keys are escaped as the standard says.
std::string JsonPointerKey(std::string_view pointer, std::string_view key);
std::string JsonPointerIndex(std::string_view pointer, std::size_t index);

// "a number", "a string \"abc\"", "a list of 3 items", ... for "expects X, got Y".
std::string DescribeJson(const Json& value);

// Writes `bytes` to `file` so that a crash leaves either the old or the new content:
// a temporary file of a unique name in the same folder, flushed and synced, then renamed
// over the old one; a failed write removes its temporary. The file gets mode 0600.
// Returns an empty string on success, else what failed.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace eng
