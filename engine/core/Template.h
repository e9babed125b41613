#pragma once
#include <memory>
#include <string>

namespace eng {

class Scene;
class SceneObject;
class Transform;

// An object tree that can be built into a scene (loaded from data, cached, immutable).
class ObjectTemplate {
 public:
  virtual ~ObjectTemplate() = default;
  // Builds a dormant copy under `parent` (or as a root); the caller wakes it.
  virtual SceneObject& Build(Scene& scene, Transform* parent) const = 0;
  virtual const std::string& path() const = 0;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

}  // namespace eng
