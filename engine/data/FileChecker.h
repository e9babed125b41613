#pragma once
// Reads one scene or template file into a blueprint: pass one lays out the objects (inlining
// templates) and their ids, pass two reads the component fields, when every id is known.
// Field values are read by their kind's rules (FieldKinds.cpp) through the helpers below.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/Blueprint.h"
#include "engine/data/DataMessages.h"
#include "engine/data/DataTemplate.h"
#include "engine/data/JsonFile.h"

namespace eng {

class ComponentRegistry;
class DataLoader;
class TypeCatalog;

class FileChecker {
 public:
  FileChecker(DataLoader& loader, std::string file, std::vector<std::string>& errors);

  bool ReadScene(const Json& doc, std::string& sceneName);
  bool ReadTemplate(const Json& doc);

  bool ok() const { return errors_.size() == errorsBefore_; }
  const std::string& file() const { return file_; }
  Blueprint& plan() { return plan_; }
  IdScope& scope() { return scope_; }
  FileSources& sources() { return sources_; }

  // ---- for the field kinds
  void Error(const std::string& pointer, const std::string& what);
  std::size_t errorCount() const { return errors_.size(); }
  // Reports "expects <what the field takes>, got <value><extra>" and gives nullopt.
  std::nullopt_t Expected(const FieldInfo& field, const Json& value, const std::string& pointer,
                          const std::string& extra = "");
  // Every number a file gives becomes a float here and nowhere else. One that is not finite
  // or beyond a float's range is refused with its own message and `reported` is set;
  // anything that is not a number gives nullopt unreported, for the caller's "expects ...".
  std::optional<float> Number(const Json& value, const std::string& pointer, bool& reported);
  // The numbers of a list of `minCount` to `maxCount` of them; as Number for the rest.
  std::optional<std::vector<float>> Numbers(const Json& value, const std::string& pointer, std::size_t minCount,
                                            std::size_t maxCount, bool& reported);
  void CheckKeys(const Json& object, const std::string& pointer, std::initializer_list<const char*> allowed,
                 const char* what);
  // A value of `field`'s kind; nullopt once its problems are reported.
  std::optional<FieldValue> Read(const FieldInfo& field, const Json& value, const std::string& pointer);
  // "gate" or "car/wheel" (an id inside a template instance) -> node index; nullopt once reported.
  std::optional<int> Resolve(const std::string& id, const std::string& pointer);
  // The same inside the copy of `templ` placed at node `base` ("spine", "arm/hand").
  std::optional<int> ResolveInside(const DataTemplate& templ, int base, const std::string& id,
                                   const std::string& pointer);
  // A node that stands in for a template that failed: nothing can be looked up in it.
  bool IsStandIn(int node) const { return standIns_.count(node) != 0; }
  const NodePlan& Node(int node) const { return plan_.nodes[static_cast<std::size_t>(node)]; }
  TypeCatalog& types();
  const ComponentRegistry& registry() const;
  const TypeNamer& typeName() const { return typeName_; }
  const std::filesystem::path& assetsRoot() const;
  // A template named in a field: it may still be being checked (a spawner of itself).
  std::shared_ptr<const DataTemplate> FieldTemplate(const std::string& path, const std::string& pointer);
  // A file the check depends on besides templates (a picture): a cached failure is checked
  // again once it changes.
  void DependsOn(const std::string& assetPath);

 private:
  struct Pending {
    int node;
    std::size_t component;
    const Json* entry;
    std::string pointer;
  };

  void ReadNode(const Json& j, const std::string& ptr, int parent, int level, int position);
  void ReadInstance(const Json& j, const std::string& ptr, int parent, int level, int position);
  bool TooManyObjects(const std::string& ptr, std::size_t adding);
  // A template entry's "objects": changes to objects inside the copy placed at `base`, which
  // sits at `level` (TemplateOverrides.cpp).
  void ReadInnerOverrides(const Json& objects, const std::string& ptr, int base, int level, const DataTemplate& templ);
  // The "name" a template entry or an override may give; absent keeps the template's.
  void ReadNewName(const Json& j, const std::string& ptr, NodePlan& n);
  void ReadCommon(const Json& j, const std::string& ptr, NodePlan& n);
  void ReadTransform(const Json& t, const std::string& ptr, NodePlan& n);
  void ReadId(const Json& j, const std::string& ptr, int index);
  void ReadChildren(const Json& j, const std::string& ptr, int index, int level);
  // `changed` names the template object whose components the entries change ("the root of
  // template 'x'"); nullptr for a plain object, whose entries add components.
  void QueueComponents(const Json& list, const std::string& ptr, int node, const std::string* changed);
  std::optional<int> ResolveFrom(const IdScope& from, int base, const std::string* scopeName, const std::string& id,
                                 const std::string& pointer);
  void ReadAllFields();

  DataLoader& loader_;
  TypeNamer typeName_;
  std::string file_;
  std::vector<std::string>& errors_;
  std::size_t errorsBefore_;
  Blueprint plan_;
  IdScope scope_;
  FileSources sources_;
  std::map<std::string, std::string> idPointers_;
  std::set<int> standIns_;
  bool tooMany_ = false;
  std::vector<Pending> pending_;
};

}  // namespace eng
