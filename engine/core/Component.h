#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class SceneObject;
class Transform;
class FieldVisitor;
class Scene;
class Engine;
class Logger;

// Something attached to a SceneObject. Owned by its object; referred to by Ref<T>.
// Hooks run on the engine's one thread; an exception escaping a hook is logged and
// ends only that hook.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  // The engine running this component's scene. Throws MissingReference("Engine") for a scene on
  // its own; enginePtr() says null instead.
  Engine& engine() const;
  Engine* enginePtr() const;
  // Where this component's lines go: its engine's logger (its scene's, for a scene on its own).
  Logger& log() const;
  Transform& transform() const;
  const std::string& name() const;

  // A disabled component keeps its state but gets no hooks and takes no part in its system.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: the component is doing its job.
  bool IsLive() const { return live_; }
  bool IsCreated() const { return created_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // The type's name in messages: its class without our namespaces, as data registers it.
  virtual std::string TypeName() const;
  // Editor-set fields, declared once: used to load, validate and dump.
  virtual void Fields(FieldVisitor&) {}

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  // The first time the object is active (also while the component is disabled).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Only for components whose OnCreate ran.
  virtual void OnDestroy() {}
  // Its object's tree went to another scene (kept across loads), state and live flag kept:
  // for systems that keep per-scene state (a world, a module) to follow it.
  virtual void OnMovedScene(Scene& /*from*/) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  friend class LiveRegistry;
  virtual void BecameLive() {}
  virtual void StoppedLive() {}

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool destroyPending_ = false;
  bool booked_ = false;  // its scene's live lists keep room for it
  // Where the scene's LiveRegistry lists it while live: (list, place) pairs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> listed_;
};

}  // namespace eng
