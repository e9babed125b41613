#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Template.h"
#include "engine/data/Blueprint.h"

namespace eng {

class ComponentRegistry;
class DataTemplate;

// The ids of one file, for references such as "gate" or "car/wheel".
struct IdScope {
  std::map<std::string, int> ids;                                // id -> node index in that file's blueprint
  std::map<int, std::shared_ptr<const DataTemplate>> instances;  // node index -> the template placed there
};

// Where a checked file wrote each of its objects and components, kept small (no strings per
// object) and turned into JSON paths only for a message.
struct FileSources {
  bool sceneFile = false;  // roots sit in "/objects"; a template file's one root is the document
  // Per node: its place in its parent's "children" (or in "objects" for a scene's roots).
  std::vector<int> position;
  // Per node: the first node of the template instance that brought it, or -1 for the
  // file's own objects. An instance's root has itself here.
  std::vector<int> instanceBase;
  // (node, component) -> the component's place in that object's "components" list, for
  // every component this file writes an entry for (its own, and the overrides of an instance).
  std::unordered_map<std::uint64_t, int> componentEntry;
  // Objects inside a template instance that this file changes by id -> the JSON path of
  // that change ("/objects/3/objects/spine"): where it writes them, and their components.
  std::unordered_map<int, std::string> changedAt;

  static std::uint64_t Key(int node, std::size_t component) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(node)) << 32) | static_cast<std::uint32_t>(component);
  }
  void AddNode(int position, int instanceBase);
  // The JSON path of the entry that wrote `node` (for a template's objects, the change to it
  // or else the template entry).
  std::string NodePointer(const Blueprint& plan, int node) const;
  // The JSON path of the component's entry, or nullopt when this file writes none for it.
  std::optional<std::string> ComponentPointer(const Blueprint& plan, int node, std::size_t component) const;
};

// A template read from a JSON file and checked; built any number of times.
class DataTemplate final : public ObjectTemplate {
 public:
  DataTemplate(std::string path, const ComponentRegistry& registry) : path_(std::move(path)), registry_(registry) {}

  // Builds a dormant copy; Instantiate (engine/core) wakes it.
  SceneObject& Build(Scene& scene, Transform* parent) const override;
  const std::string& path() const override { return path_; }

  // False while the file is still being checked (a template may name itself in a field).
  bool ready() const { return ready_; }
  const Blueprint& blueprint() const { return plan_; }
  const IdScope& ids() const { return ids_; }
  const FileSources& sources() const { return sources_; }
  void Finish(Blueprint plan, IdScope ids, FileSources sources);

 private:
  std::string path_;
  const ComponentRegistry& registry_;
  Blueprint plan_;
  IdScope ids_;
  FileSources sources_;
  bool ready_ = false;
};

}  // namespace eng
