/*
 * Holds a checked template's blueprint and builds objects from it, and turns node and component
 * indexes back into JSON paths for messages. A DataTemplate exists before its plan does: Build
 * throws until Finish has moved the results in.
 */
#include "engine/data/DataTemplate.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace eng {

void FileSources::AddNode(int place, int base) {
  position.push_back(place);
  instanceBase.push_back(base);
}

std::string FileSources::NodePointer(const Blueprint& plan, int node) const {
  const auto n = static_cast<std::size_t>(node);
  // The order matters: a change written by this file wins over the place of the whole instance.
  // Otherwise an instance's inner nodes share the path of its root. Own nodes climb through their
  // parents, so child 0 of scene root 3 gives "/objects/3/children/0".
  if (auto changed = changedAt.find(node); changed != changedAt.end()) return changed->second;
  if (instanceBase[n] >= 0 && instanceBase[n] != node) return NodePointer(plan, instanceBase[n]);
  const int parent = plan.nodes[n].parent;
  if (parent < 0) return sceneFile ? "/objects/" + std::to_string(position[n]) : std::string();
  return NodePointer(plan, parent) + "/children/" + std::to_string(position[n]);
}

std::optional<std::string> FileSources::ComponentPointer(const Blueprint& plan, int node, std::size_t component) const {
  auto it = componentEntry.find(Key(node, component));
  if (it == componentEntry.end()) return std::nullopt;
  return NodePointer(plan, node) + "/components/" + std::to_string(it->second);
}

SceneObject& DataTemplate::Build(Scene& scene, Transform* parent) const {
  if (!ready_) throw std::runtime_error("template '" + path_ + "' is not loaded (it had errors)");
  SceneObject* root = BuildBlueprint(plan_, registry_, scene, parent);
  if (!root) throw std::runtime_error("template '" + path_ + "' holds no object");
  return *root;
}

void DataTemplate::Finish(Blueprint plan, IdScope ids, FileSources sources) {
  plan_ = std::move(plan);
  ids_ = std::move(ids);
  sources_ = std::move(sources);
  ready_ = true;
}

}  // namespace eng
