#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

// A node of a scene: name, active flag, layer, a Transform and components.
// Created and owned by its Scene (Scene::CreateObject, Instantiate).
class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // Active in the hierarchy: this object and every ancestor are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Hiding keeps all state; the components get OnDisable, and OnEnable when shown again.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  // Adds a component; its hooks run at once if the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& Attach(std::unique_ptr<Component> component);

  // All components except the transform, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return const_cast<Transform*>(&transform_);
    } else {
      for (auto& c : components_)
        if (!c->IsDestroyPending())
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth-first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // The same into `out` (cleared first), so a caller that asks every hit keeps its storage.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  // The same order, each one handed to `f` in turn: nothing is collected, so a visit made in
  // play allocates nothing. `f` must not add or remove objects or components below here.
  template <class T, class F>
  void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    for (Transform* child : transform_.children()) child->object().ForEachComponentInChildren<T>(f, includeInactive);
  }
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (!includeInactive && !t->object().activeInHierarchy()) continue;
      if (T* c = t->object().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // True once Destroy() was called (the object goes at the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend class Engine;
  SceneObject(Scene& scene, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.children()) child->object().CollectInChildren(out, includeInactive);
  }
  // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
  void RefreshActive();
  void RefreshComponent(Component& c);
  void RemoveComponent(Component& c);

  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dormant_ = true;  // being built: hooks wait until the whole tree exists
  bool destroyPending_ = false;
  bool freeing_ = false;
  std::size_t ownedAt_ = 0;  // its place in the scene's list of owned objects
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object_->GetComponentInParent<T>(includeInactive);
}

}  // namespace eng
