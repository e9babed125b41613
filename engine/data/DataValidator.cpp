#include "engine/data/DataValidator.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/data/DataLoader.h"
#include "engine/data/JsonFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// A file given by name is read once to tell a scene from a template, so it is held to the
// cap both share.
static_assert(kSceneFileCap.maxBytes == kTemplateFileCap.maxBytes, "one read serves both kinds");
constexpr FileCap kSceneOrTemplateCap{"a scene or template file", kSceneFileCap.maxBytes};

// Every template file under assets/templates, sorted; a .json there that is not a regular
// file (a folder, a pipe, a link to a device) is a problem of its own, never skipped.
std::vector<std::string> TemplateFiles(const fs::path& assetsRoot, std::vector<std::string>& errors) {
  std::vector<std::string> templates;
  std::vector<std::string> irregular;
  std::error_code ec;
  const fs::path dir = assetsRoot / "templates";
  if (!fs::is_directory(dir, ec)) return templates;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::error_code entry;
    const std::string rel = it->path().lexically_relative(assetsRoot).generic_string();
    if (it->is_regular_file(entry))
      templates.push_back(rel);
    else
      irregular.push_back(rel);
  }
  std::sort(templates.begin(), templates.end());
  std::sort(irregular.begin(), irregular.end());
  for (const std::string& rel : irregular)
    if (std::string problem = RegularFileProblem(assetsRoot / rel); !problem.empty())
      errors.push_back(PrintableText(rel) + ": cannot read: " + problem);
  return templates;
}

}  // namespace

std::vector<std::string> ValidateData(const fs::path& assetsRoot, const std::vector<std::string>& paths,
                                      const ComponentRegistry& registry, const GameDataChecks& game) {
  DataLoader loader(assetsRoot, registry);
  std::vector<std::string> errors;
  auto buildList = [&] {
    auto list = loader.LoadBuildList(errors);
    if (list && game.buildList) game.buildList(*list, errors);
    return list;
  };
  auto checkFile = [&](const std::string& rel) {
    if (rel == "build.json") {
      buildList();
      return;
    }
    for (const DataFileCheck& other : game.otherFiles)
      if (rel == other.file) {
        other.check(assetsRoot / rel, rel, errors);
        return;
      }
    if (fs::path(rel).extension() != ".json") {
      errors.push_back(PrintableText(rel) + ": is not a scene, template, build list or settings file");
      return;
    }
    // Read once to tell a scene from a template; a scene is checked from what was read.
    std::string readError;
    std::optional<Json> doc = ReadJsonFile(assetsRoot / rel, rel, kSceneOrTemplateCap, readError);
    if (!doc)
      errors.push_back(readError);
    else if (doc->is_object() && doc->contains("objects"))
      loader.ValidateSceneJson(*doc, rel, errors);
    else
      loader.LoadTemplate(rel, errors);
  };
  if (paths.empty()) {
    if (auto list = buildList())
      for (const std::string& scene : *list) loader.ValidateScene(scene, errors);
    for (const std::string& t : TemplateFiles(assetsRoot, errors)) loader.LoadTemplate(t, errors);
    for (const DataFileCheck& other : game.otherFiles) other.check(assetsRoot / other.file, other.file, errors);
  } else {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(assetsRoot, ec);
    for (const std::string& given : paths) {
      // A path as typed on the command line, or one relative to assets/.
      std::string rel;
      if (fs::exists(given, ec)) {
        const fs::path inside = fs::weakly_canonical(given, ec).lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") {
          errors.push_back(PrintableText(given) + ": is not inside the assets folder " + assetsRoot.string());
          continue;
        }
        rel = inside.generic_string();
      } else if (fs::exists(assetsRoot / given, ec)) {
        rel = given;
      } else {
        errors.push_back(PrintableText(given) + ": no such file (looked in the working folder and in " +
                         assetsRoot.string() + ")");
        continue;
      }
      checkFile(rel);
    }
  }
  // A bad template used by several scenes is one problem, not several.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (std::string& e : errors)
    if (seen.insert(e).second) unique.push_back(std::move(e));
  return unique;
}

}  // namespace eng
