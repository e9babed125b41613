#include "engine/data/DataTemplate.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace eng {

SceneObject& DataTemplate::Build(Scene& scene, Transform* parent) const {
  if (!ready_) throw std::runtime_error("template '" + path_ + "' is not loaded (it had errors)");
  SceneObject* root = BuildBlueprint(plan_, registry_, scene, parent);
  if (!root) throw std::runtime_error("template '" + path_ + "' holds no object");
  return *root;
}

void DataTemplate::Finish(Blueprint plan, IdScope ids) {
  plan_ = std::move(plan);
  ids_ = std::move(ids);
  ready_ = true;
}

}  // namespace eng
