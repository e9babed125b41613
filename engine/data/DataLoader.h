#pragma once
// Scenes and templates from JSON files under assets/ (format: docs/DATA.md).
// Everything a file uses (templates, references, actions) is checked before anything is
// built, so a bad file gives messages and never half a scene.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Registry.h"

namespace eng {

class Component;
class DataTemplate;
struct FieldInfo;

class DataLoader {
 public:
  explicit DataLoader(std::filesystem::path assetsRoot, const ComponentRegistry& registry = ComponentRegistry::Global());
  ~DataLoader();
  DataLoader(const DataLoader&) = delete;
  DataLoader& operator=(const DataLoader&) = delete;

  const std::filesystem::path& assetsRoot() const { return root_; }
  const ComponentRegistry& registry() const { return registry_; }

  // A template by path relative to assets/ ("templates/car.json"): read and checked on
  // first use, then cached. nullptr when bad, with the messages appended to `errors`.
  TemplateRef LoadTemplate(std::string_view path, std::vector<std::string>& errors);

  // Checks a scene file completely; the recipe builds its dormant objects.
  std::optional<SceneRecipe> LoadScene(std::string_view path, std::vector<std::string>& errors);
  // The same for scene text held in memory; `shownName` names it in messages.
  std::optional<SceneRecipe> LoadSceneText(std::string_view text, std::string_view shownName,
                                           std::vector<std::string>& errors);

  // assets/build.json: the scene paths by build index (0 boot, then the levels).
  std::optional<std::vector<std::string>> LoadBuildList(std::vector<std::string>& errors);
  std::optional<SceneRecipe> LoadSceneByIndex(int buildIndex, std::vector<std::string>& errors);

  // Reading aids shared with the checker: one unattached instance per component type
  // (to learn its fields and what it is), and its fields by name in declared order.
  Component* Prototype(const std::string& type);
  const std::vector<std::pair<std::string, FieldInfo>>& FieldsOf(const std::string& type);
  // The registered name of a C++ component type (as FieldInfo::componentType names it).
  std::string RegisteredName(const std::string& cppName);

 private:
  friend class FileChecker;
  struct CacheEntry;
  // A template for a reference in `fromFile` at `fromPointer`. Inlined ones ("template"
  // entries) must be complete; a field may hold one still being checked (a spawner of itself).
  std::shared_ptr<const DataTemplate> Acquire(const std::string& path, bool inlined, const std::string& fromFile,
                                              const std::string& fromPointer, std::vector<std::string>& errors);
  std::optional<SceneRecipe> CheckScene(const Json& doc, const std::string& shownName, std::vector<std::string>& errors);
  // Runs one top-level load; what it cached is dropped again when it failed.
  template <class F>
  auto TopLevel(std::vector<std::string>& errors, F&& f);

  std::filesystem::path root_;
  const ComponentRegistry& registry_;
  std::map<std::string, CacheEntry> cache_;
  std::vector<std::string> loading_;  // templates being checked, outermost first
  std::vector<std::string> addedThisLoad_;
  int depth_ = 0;
  std::optional<std::vector<std::string>> buildList_;
  struct TypeInfo;
  std::map<std::string, std::unique_ptr<TypeInfo>> types_;
};

// The provider for Engine::SetSceneProvider: build index -> checked recipe, or the
// messages (one per line) when the scene or anything it uses is bad.
SceneProvider MakeSceneProvider(const std::filesystem::path& assetsRoot,
                                const ComponentRegistry& registry = ComponentRegistry::Global());

// For the program's --validate: checks the given files (scenes, templates, build.json or one
// of the game's other files; relative to assets/ or to the working directory), or with none,
// build.json, every scene it lists, every template under assets/templates and every other file.
// Returns every message; empty: all good.
// A data file that is neither scene nor template and has a checker of its own (a service's
// settings): `check` appends its messages for the file, named `shown` in them.
struct DataFileCheck {
  std::string file;  // relative to assets/
  std::function<void(const std::filesystem::path& file, const std::string& shown, std::vector<std::string>& errors)> check;
};

// What a game checks beyond the engine's own rules.
struct GameDataChecks {
  std::vector<DataFileCheck> otherFiles;
  // Called with the scene paths whenever build.json is checked and reads well.
  std::function<void(const std::vector<std::string>& scenes, std::vector<std::string>& errors)> buildList;
};

std::vector<std::string> ValidateData(const std::filesystem::path& assetsRoot, const std::vector<std::string>& paths,
                                      const ComponentRegistry& registry = ComponentRegistry::Global(),
                                      const GameDataChecks& game = {});

}  // namespace eng
