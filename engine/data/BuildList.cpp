/*
 * Reads the list of scene paths from build.json and checks each entry, collecting as many messages
 * as it can before giving up. A file that cannot be read, or that has no usable scene list, ends
 * the work at once; unknown keys and bad entries are noted and the loop goes on. The caller gets
 * either the whole list or nothing, never a part of it.
 */
#include "engine/data/BuildList.h"

#include "engine/data/DataMessages.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"

namespace eng {

std::optional<std::vector<std::string>> ReadBuildList(const std::filesystem::path& root,
                                                      std::vector<std::string>& errors) {
  const std::string shown = "build.json";
  std::string readError;
  std::optional<Json> doc = ReadJsonFile(root / shown, shown, kBuildListCap, readError);
  if (!doc) {
    errors.push_back(readError);
    return std::nullopt;
  }
  // The caller's list may already hold messages from other checks, so success is judged by whether
  // this call added more, not by whether the list is empty.
  const std::size_t before = errors.size();
  auto error = [&](const std::string& ptr, const std::string& what) { errors.push_back(AtPointer(shown, ptr, what)); };
  std::vector<std::string> scenes;
  auto list = doc->is_object() ? doc->find("scenes") : doc->end();
  if (!doc->is_object() || list == doc->end()) {
    error("", "the build list holds {\"scenes\": [\"scenes/boot.json\", \"scenes/level01.json\", ...]}");
    return std::nullopt;
  }
  for (auto& [key, value] : doc->items())
    if (key != "scenes")
      error(JsonPointerKey("", key), "unknown key " + Quoted(key) + "; the build list takes: scenes");
  if (!list->is_array() || list->empty()) {
    error("/scenes", "expects a list of scene paths (index 0 is the boot scene), got " + DescribeJson(*list));
    return std::nullopt;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string ptr = JsonPointerIndex("/scenes", i);
    if (!e.is_string()) {
      error(ptr, "expects a scene path such as \"scenes/level01.json\", got " + DescribeJson(e));
      // Skips the path checks, which need a string; the message just added already makes the whole
      // read fail.
      continue;
    }
    const std::string path = e.get<std::string>();
    const std::string shownPath = PrintableText(path);
    bool missing = false;
    // The text is checked before the disk is touched: joining an absolute path to root would drop
    // root altogether, so the file is only looked up once the path has passed.
    if (std::string problem = AssetPathProblem(path); !problem.empty()) {
      error(ptr, "bad scene path \"" + shownPath + "\": " + problem);
    } else if (std::string notFile = RegularFileProblem(root / path, &missing); !notFile.empty()) {
      error(ptr, missing ? "missing scene \"" + shownPath + "\": there is no such file in assets/"
                         : "bad scene \"" + shownPath + "\": " + notFile);
    }
    // A bad path is added too, which does no harm: its message makes the count below differ, and
    // the list is dropped.
    scenes.push_back(path);
  }
  if (errors.size() != before) return std::nullopt;
  return scenes;
}

}  // namespace eng
