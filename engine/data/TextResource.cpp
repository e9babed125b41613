/*
 * Turns a resource name into a file under the assets folder and reads it whole. The name is
 * checked first, so a bad one fails before a path is built; each failure goes through one lambda
 * that fills the optional message.
 */
#include "engine/data/TextResource.h"

#include <system_error>

#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"

namespace eng {
namespace fs = std::filesystem;

std::string TextResourceNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  // Single dots pass the letter check below, so the pair needs its own test: "a.b" is accepted,
  // "a..b" is not.
  if (name.find("..") != std::string_view::npos) return "\"..\" is not allowed in a resource name";
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) {
      if (c == '/' || c == '\\') return "a resource name is a plain name, not a path";
      return "only letters, digits, '_', '-' and '.' are allowed in a resource name";
    }
  }
  return {};
}

std::optional<std::string> LoadTextResource(const fs::path& assetsRoot, std::string_view name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = "text resource '" + std::string(name) + "': " + why;
    return std::nullopt;
  };
  if (std::string problem = TextResourceNameProblem(name); !problem.empty()) return fail(problem);
  const fs::path file = assetsRoot / "resources" / (std::string(name) + ".txt");
  std::error_code ec;
  // With the error_code form a failed query does not throw; it counts as no file.
  if (!fs::exists(file, ec)) return fail("no file " + file.string());
  std::string why;
  std::optional<std::string> text = ReadWholeFile(file, file.string(), kTextResourceCap, why);
  if (!text) return fail(why);
  return text;
}

}  // namespace eng
