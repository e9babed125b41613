#pragma once
// Scenes and templates from JSON files under assets/ (format: docs/DATA.md).
// Everything a file uses (templates, references, actions) is checked before anything is
// built, so a bad file gives messages and never half a scene. A scene is then held to the
// required references and the scene rules of the registry (SceneRules.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Registry.h"
#include "engine/data/TemplateCache.h"
#include "engine/data/TypeCatalog.h"

namespace eng {

class DataLoader {
 public:
  explicit DataLoader(std::filesystem::path assetsRoot, const ComponentRegistry& registry);
  DataLoader(const DataLoader&) = delete;
  DataLoader& operator=(const DataLoader&) = delete;

  const std::filesystem::path& assetsRoot() const { return root_; }
  const ComponentRegistry& registry() const { return registry_; }
  TypeCatalog& types() { return types_; }
  TemplateCache& templates() { return templates_; }

  // A template by path relative to assets/ ("templates/car.json"): read and checked on
  // first use, then cached. nullptr when bad, with the messages appended to `errors`.
  TemplateRef LoadTemplate(std::string_view path, std::vector<std::string>& errors);

  // Checks a scene file completely; the recipe builds its dormant objects.
  std::optional<SceneRecipe> LoadScene(std::string_view path, std::vector<std::string>& errors);
  // The same for scene text held in memory; `shownName` names it in messages.
  std::optional<SceneRecipe> LoadSceneText(std::string_view text, std::string_view shownName,
                                           std::vector<std::string>& errors);
  // The same for a scene already parsed.
  std::optional<SceneRecipe> LoadSceneJson(const Json& doc, const std::string& shownName,
                                           std::vector<std::string>& errors);
  // For --validate: LoadScene, then the scene built headless and held to the registry's
  // built-scene rules (BuiltScene.h). True when it passes all of them.
  bool ValidateScene(std::string_view path, std::vector<std::string>& errors);
  bool ValidateSceneJson(const Json& doc, const std::string& shownName, std::vector<std::string>& errors);

  // assets/build.json: the scene paths by build index (0 boot, then the levels).
  std::optional<std::vector<std::string>> LoadBuildList(std::vector<std::string>& errors);
  std::optional<SceneRecipe> LoadSceneByIndex(int buildIndex, std::vector<std::string>& errors);

 private:
  std::optional<Json> ReadScene(const std::string& path, std::vector<std::string>& errors);
  // `build`: also the built-scene rules.
  std::optional<SceneRecipe> CheckScene(const Json& doc, const std::string& shownName, std::vector<std::string>& errors,
                                        bool build);

  std::filesystem::path root_;
  const ComponentRegistry& registry_;
  TypeCatalog types_;
  TemplateCache templates_;
  std::optional<std::vector<std::string>> buildList_;
};

// The provider for Engine::SetSceneProvider: build index -> checked recipe, or the
// messages (one per line) when the scene or anything it uses is bad.
SceneProvider MakeSceneProvider(const std::filesystem::path& assetsRoot, const ComponentRegistry& registry);

}  // namespace eng
