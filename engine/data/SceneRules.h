#pragma once
// Scene rules: checks a game adds to the engine's own. Each runs on every scene as it is
// loaded (a scene that breaks one does not start) and so in --validate, and reports like a
// field error, with the file and the JSON path. Registered in one line, by name, in the
// Register() of the folder that owns it:
//   registry.AddSceneRule("AtMostTwoRivals", AtMostTwoRivals);
// with
//   void AtMostTwoRivals(const CheckedScene& scene, SceneReport& report) {
//     for (const CheckedComponent* c : scene.ComponentsOf<GameController>())
//       if (const FieldValue* v = c->Field("EnemySpawnPoints"); v && v->list.size() > 2)
//         report.Error(scene.FieldPointer(*c, "EnemySpawnPoints"), "at most two rivals, found " +
//         std::to_string(v->list.size()));
//   }
// A rule sees the scene as checked and flattened, templates placed and overrides applied.
// Rules that need the scene built (a baked navmesh) are built-scene rules (BuiltScene.h).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/data/Blueprint.h"

namespace eng {

class Component;
class TypeCatalog;
struct FileSources;
struct IdScope;

struct CheckedObject {
  const NodePlan* plan = nullptr;  // name, active, layer, transform, components as data sets them
  int parent = -1;                 // index into CheckedScene::objects(); -1 for a root
  int siblingIndex = 0;            // its place among its parent's children (or among the roots)
};

struct CheckedComponent {
  const ComponentPlan* plan = nullptr;
  int object = -1;  // index into CheckedScene::objects()
  int index = 0;    // its place among its object's components
  const std::string& type() const { return plan->type; }
  // A field as data sets it (references hold node indexes into objects()); nullptr when
  // data leaves it at the value the component's constructor gives.
  const FieldValue* Field(std::string_view name) const;
};

class CheckedScene {
 public:
  // `types` answers what a component is and what its constructor gives (ValueOf, Prototype);
  // `assetsRoot` is where files the data names are found.
  CheckedScene(std::string file, const Blueprint& plan, const IdScope& ids, const FileSources& sources,
               TypeCatalog* types = nullptr, std::filesystem::path assetsRoot = {});

  const std::string& file() const { return file_; }
  const std::filesystem::path& assetsRoot() const { return assetsRoot_; }
  // Parents before children, in file order.
  const std::vector<CheckedObject>& objects() const { return objects_; }
  const std::vector<CheckedComponent>& components() const { return components_; }
  // Every component that is a T, in file order, found by the registry's name for T. A T the
  // registry does not know throws std::logic_error: a rule asking for it would find nothing
  // and so pass every scene.
  template <class T>
  std::vector<const CheckedComponent*> ComponentsOf() const {
    return ComponentsOf(NameOf(typeid(T)));
  }
  // The same by registered name; a name that is not one throws likewise.
  std::vector<const CheckedComponent*> ComponentsOf(std::string_view type) const;
  // `c` is of the registered type named so (a rule's table of types); a name that is not one throws.
  bool Is(const CheckedComponent& c, std::string_view type) const;
  // The registered name of a C++ component type; throws std::logic_error for one not registered.
  const std::string& NameOf(const std::type_info& type) const;
  const std::vector<int>& ChildrenOf(int object) const { return children_[static_cast<std::size_t>(object)]; }

  // JSON paths for messages: where the file writes an object, a component or its field. For
  // what a template brings without an entry here, that is where the template is placed.
  std::string PointerOf(int object) const;
  std::string PointerOf(const CheckedComponent& c) const;
  std::string FieldPointer(const CheckedComponent& c, std::string_view field) const;
  // The same for one item of a list field ("/objects/7/components/0/_joints/2").
  std::string FieldPointer(const CheckedComponent& c, std::string_view field, std::size_t item) const;
  // "templates/runner.json: /components/0" for a component this file has no entry for.
  std::optional<std::string> TemplateSource(const CheckedComponent& c) const;

  // A field as the built component starts with it: as data sets it, else as its constructor
  // leaves it. Throws std::logic_error for a field the type does not have.
  FieldValue ValueOf(const CheckedComponent& c, std::string_view field) const;
  // A spare instance of the component's type, to ask what it is (a collider, a behaviour).
  const Component* Prototype(const CheckedComponent& c) const;
  // Where the data puts an object: its parents' placements and its own, from the file's
  // origin (a template's root at the origin, as if placed there unturned).
  Mat4 WorldMatrix(int object) const;
  // The template a template field names, seen as a checked file of its own: its objects,
  // components and JSON paths are that file's, for rules that hold a template to what the
  // field needs (report in it with SceneReport::ErrorIn). Empty for an empty field.
  std::optional<CheckedScene> TemplatePlan(const FieldValue& templateField) const;
  // This scene first, then every template its template fields name, and those theirs, each
  // once: a rule about objects holds wherever they come from, spawned in play or placed.
  // Report what is found in one with SceneReport::ErrorIn(plan.file(), ...).
  std::vector<CheckedScene> WithTemplates() const;
  // build.json's scenes as this scene's assets hold them (read once, for all the rules that
  // ask), or nullptr when it does not read: its own check says why. This file's place in
  // it, if any.
  const std::vector<std::string>* BuildList() const;
  std::optional<std::size_t> BuildIndex() const;

 private:
  void RequireRegistered(std::string_view type) const;

  std::string file_;
  const Blueprint& plan_;
  const IdScope& ids_;
  const FileSources& sources_;
  TypeCatalog* types_;
  std::filesystem::path assetsRoot_;
  std::vector<CheckedObject> objects_;
  std::vector<CheckedComponent> components_;
  std::vector<std::vector<int>> children_;
  mutable std::optional<std::optional<std::vector<std::string>>> buildList_;
};

// Where rules put what they find: "file: pointer: what", one message each.
class SceneReport {
 public:
  SceneReport(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}
  void Error(std::string_view pointer, std::string_view what);
  // A problem of another file the scene uses (a template it names): "that-file: pointer: what".
  // It counts against this scene all the same.
  void ErrorIn(std::string_view file, std::string_view pointer, std::string_view what);
  // A problem of one component (or one of its fields, when `field` is given) of `plan`, which
  // is this scene or one of its templates: at the entry that file writes for it, naming the
  // template the component comes from when the file has no entry of its own for it. `item`
  // narrows a list field to one of its entries.
  void ErrorAt(const CheckedScene& plan, const CheckedComponent& c, std::string_view field, std::string_view what,
               std::optional<std::size_t> item = std::nullopt);
  const std::string& file() const { return file_; }
  int count() const { return count_; }

 private:
  std::string file_;
  std::vector<std::string>& errors_;
  int count_ = 0;
};

using SceneRule = std::function<void(const CheckedScene& scene, SceneReport& report)>;
struct NamedSceneRule {
  std::string name;
  SceneRule check;
};

}  // namespace eng
