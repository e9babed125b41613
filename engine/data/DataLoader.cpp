/*
 * Turns scene files, scene text or parsed JSON into recipes that build a scene later, and refuses
 * bad ones with messages. Each scene entry point ends in CheckScene, which reads the document into
 * a blueprint, holds it to the reference, one-per-scene and registry rules, and for validation
 * also builds it. A failure is an empty result with messages appended to the caller's list, so one
 * list can gather several files. Types, templates and the build list live in the loader and are
 * shared by its calls; the registry is held by reference and must outlive both loader and recipes.
 */
#include "engine/data/DataLoader.h"

#include <exception>
#include <memory>

#include "engine/data/BuildList.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/DataPaths.h"
#include "engine/data/DataTemplate.h"
#include "engine/data/FileChecker.h"
#include "engine/data/OnePerScene.h"
#include "engine/data/RequiredReferences.h"
#include "engine/data/SceneRules.h"

namespace eng {
namespace fs = std::filesystem;

// Members are set up in declaration order, so root_, registry_ and types_ are ready when
// templates_ is handed *this, but buildList_ is not yet.
DataLoader::DataLoader(fs::path assetsRoot, const ComponentRegistry& registry)
    : root_(std::move(assetsRoot)), registry_(registry), types_(registry), templates_(*this) {}

TemplateRef DataLoader::LoadTemplate(std::string_view path, std::vector<std::string>& errors) {
  return templates_.Acquire(std::string(path), /*inlined=*/true, "", "", errors);
}

std::optional<SceneRecipe> DataLoader::LoadSceneJson(const Json& doc, const std::string& shownName,
                                                     std::vector<std::string>& errors) {
  return CheckScene(doc, shownName, errors, /*build=*/false);
}

bool DataLoader::ValidateSceneJson(const Json& doc, const std::string& shownName, std::vector<std::string>& errors) {
  return CheckScene(doc, shownName, errors, /*build=*/true).has_value();
}

std::optional<SceneRecipe> DataLoader::CheckScene(const Json& doc, const std::string& shownName,
                                                  std::vector<std::string>& errors, bool build) {
  FileChecker checker(*this, shownName, errors);
  std::string name;
  if (!checker.ReadScene(doc, name)) return std::nullopt;
  // The built result, templates placed and overrides applied, is what the rules look at.
  const CheckedScene scene(shownName, checker.plan(), checker.scope(), checker.sources(), &types_, root_);
  SceneReport report(shownName, errors);
  CheckRequiredReferences(scene, types_, report);
  CheckOnePerScene(scene, registry_, report);
  for (const NamedSceneRule& rule : registry_.sceneRules()) {
    // A rule that throws becomes one message against the scene, and the rules after it still run.
    try {
      rule.check(scene, report);
    } catch (const std::exception& e) {
      report.Error("", "the scene rule " + rule.name + " failed: " + e.what());
    }
  }
  // The report's own count decides, not the size of errors, which may already hold messages about
  // other files.
  if (report.count() != 0) return std::nullopt;
  if (build) {
    // Building comes last because it needs a plan that has passed; a scene refused above is never
    // built.
    CheckBuiltScene(scene, checker.plan(), registry_, report);
    if (report.count() != 0) return std::nullopt;
  }
  // The checks are over here: the move takes the plan away from the checker that the checked scene
  // was made from. Sharing it lets copies of the recipe build from one unchanging blueprint after
  // the checker and the loader are gone.
  auto plan = std::make_shared<const Blueprint>(std::move(checker.plan()));
  const ComponentRegistry* registry = &registry_;
  return SceneRecipe{name, [plan, registry](Scene& s) { BuildBlueprint(*plan, *registry, s, nullptr); }};
}

std::optional<Json> DataLoader::ReadScene(const std::string& path, std::vector<std::string>& errors) {
  if (std::string problem = AssetPathProblem(path); !problem.empty()) {
    errors.push_back(PrintableText(path) + ": bad scene path: " + problem);
    return std::nullopt;
  }
  std::string readError;
  std::optional<Json> doc = ReadJsonFile(root_ / path, path, kSceneFileCap, readError);
  if (!doc) errors.push_back(readError);
  return doc;
}

std::optional<SceneRecipe> DataLoader::LoadScene(std::string_view path, std::vector<std::string>& errors) {
  const std::string p(path);
  std::optional<Json> doc = ReadScene(p, errors);
  if (!doc) return std::nullopt;
  return LoadSceneJson(*doc, p, errors);
}

bool DataLoader::ValidateScene(std::string_view path, std::vector<std::string>& errors) {
  const std::string p(path);
  std::optional<Json> doc = ReadScene(p, errors);
  return doc && ValidateSceneJson(*doc, p, errors);
}

std::optional<SceneRecipe> DataLoader::LoadSceneText(std::string_view text, std::string_view shownName,
                                                     std::vector<std::string>& errors) {
  std::string readError;
  std::optional<Json> doc = ParseJsonText(text, shownName, readError);
  if (!doc) {
    errors.push_back(readError);
    return std::nullopt;
  }
  return LoadSceneJson(*doc, std::string(shownName), errors);
}

std::optional<std::vector<std::string>> DataLoader::LoadBuildList(std::vector<std::string>& errors) {
  // Only a list that reads well is kept; after a failure the next call reads the file again.
  if (!buildList_) buildList_ = ReadBuildList(root_, errors);
  return buildList_;
}

std::optional<SceneRecipe> DataLoader::LoadSceneByIndex(int buildIndex, std::vector<std::string>& errors) {
  std::optional<std::vector<std::string>> list = LoadBuildList(errors);
  if (!list) return std::nullopt;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list->size())) {
    errors.push_back("build.json: /scenes: there is no scene with build index " + std::to_string(buildIndex) +
                     "; the list has scenes 0 to " + std::to_string(list->size() - 1));
    return std::nullopt;
  }
  return LoadScene((*list)[static_cast<std::size_t>(buildIndex)], errors);
}

SceneProvider MakeSceneProvider(const fs::path& assetsRoot, const ComponentRegistry& registry) {
  auto loader = std::make_shared<DataLoader>(assetsRoot, registry);
  // The provider owns the loader, so cached templates and the build list carry over from one scene
  // to the next.
  return [loader](int buildIndex, std::string& error) -> std::optional<SceneRecipe> {
    std::vector<std::string> errors;
    std::optional<SceneRecipe> recipe = loader->LoadSceneByIndex(buildIndex, errors);
    if (!recipe) {
      error.clear();
      for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    }
    return recipe;
  };
}

}  // namespace eng
