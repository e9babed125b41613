#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/data/Blueprint.h"

namespace eng {

class ComponentRegistry;
class DataTemplate;

// The ids of one file, for references such as "gate" or "car/wheel".
struct IdScope {
  std::map<std::string, int> ids;  // id -> node index in that file's blueprint
  std::map<int, std::shared_ptr<const DataTemplate>> instances;  // node index -> the template placed there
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
  void Finish(Blueprint plan, IdScope ids);

 private:
  std::string path_;
  const ComponentRegistry& registry_;
  Blueprint plan_;
  IdScope ids_;
  bool ready_ = false;
};

}  // namespace eng
