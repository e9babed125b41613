#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/LiveRegistry.h"
#include "engine/core/SceneObject.h"

namespace eng {

class Behaviour;
class Engine;
class Logger;
class Scene;

// A per-scene system (physics world, navigation mesh, animators). Created on first use
// through Scene::Module<T>(), destroyed after every object of its scene.
class SceneModule {
 public:
  virtual ~SceneModule() = default;
  // The scene's objects all exist and have run their creation hooks (bake, build worlds).
  virtual void OnSceneStarted() {}
  // Frame stages, in frame order.
  virtual void PhysicsStage(float /*step*/) {}  // simulate one fixed step and hand out its events
  virtual void AgentStage(float /*dt*/) {}      // navigation agents move
  virtual void AnimateStage(float /*dt*/) {}    // animation controllers evaluate
  virtual void RenderStage() {}
};

class Scene {
 public:
  explicit Scene(std::string name = "scene", int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // The engine this scene is loaded in; null for a scene on its own (a test's, one being
  // checked). Everything in it reaches the running game's state through this engine.
  Engine* engine() const { return engine_; }
  // Where its lines go: its engine's logger, or for a scene on its own one it keeps itself.
  Logger& log();
  // Counts changes of the local pose or parent of this scene's transforms (objects moved in
  // count too): a module that mirrors world poses (physics) skips its re-sync before a query
  // when this has not moved.
  std::uint64_t transformWrites() const { return transformWrites_; }
  int buildIndex() const { return buildIndex_; }
  bool started() const { return started_; }

  // A new object under `parent` (or a root). In a started scene it is live at once;
  // before Start() it waits with the rest of the scene.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // An object whose hooks wait until Wake(): for building whole trees (templates).
  SceneObject& CreateDormant(std::string name, Transform* parent = nullptr);
  // Runs the creation hooks of a dormant tree (in hierarchy order).
  void Wake(SceneObject& root);
  // Wakes every root; the scene's modules then see OnSceneStarted.
  void Start();

  const std::vector<SceneObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // Hierarchy-order searches. Inactive objects are skipped unless asked for.
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(
        [&](SceneObject& o) {
          if (!includeInactive && !o.activeInHierarchy()) return false;  // skip this subtree
          found = o.GetComponent<T>();
          return found == nullptr;
        },
        [&] { return found != nullptr; });
    return found;
  }
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
    Walk(
        [&](SceneObject& o) {
          if (!includeInactive && !o.activeInHierarchy()) return false;
          o.GetComponents(out);
          return true;
        },
        [] { return false; });
  }
  // FindAll's order, each one handed to `f` in turn: nothing is collected, so a search made
  // in play allocates nothing. `f` must not add or remove objects or components.
  template <class T, class F>
  void ForEachComponent(F&& f, bool includeInactive = false) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->ForEachComponentInChildren<T>(f, includeInactive);
  }
  SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;

  // The scene's module of type M, created on first use.
  template <class M>
  M& Module() {
    for (auto& m : modules_)
      if (m.type == std::type_index(typeid(M))) return static_cast<M&>(*m.module);
    auto owned = std::make_unique<M>(*this);
    M& ref = *owned;
    modules_.push_back({std::type_index(typeid(M)), std::move(owned)});
    if (started_) ref.OnSceneStarted();
    return ref;
  }
  template <class M>
  M* FindModule() const {
    for (auto& m : modules_)
      if (m.type == std::type_index(typeid(M))) return static_cast<M*>(m.module.get());
    return nullptr;
  }
  template <class F>
  void ForEachModule(F&& f) {
    for (std::size_t i = 0; i < modules_.size(); ++i) f(*modules_[i].module);
  }

  // The live components that are a T (its class, a base or an interface of it), in the
  // order they went live: `for (Car* car : scene.Live<Car>())`. See LiveRegistry.
  template <class T>
  LiveRegistry::View<T> Live() {
    return registry_.Live<T>();
  }
  LiveRegistry& registry() { return registry_; }

  // Removes an object (and its subtree) now: disable and destroy hooks, then free.
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);

  // Moves a root object (with its subtree) into another scene, keeping its state.
  void MoveRootTo(SceneObject& root, Scene& other);

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class Behaviour;
  friend class Engine;

  // Pre-order walk. visit returns false to skip the subtree; stop ends the walk.
  template <class V, class S>
  void Walk(V&& visit, S&& stop) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
      if (WalkFrom(*roots_[i], visit, stop)) return;
    }
  }
  template <class V, class S>
  static bool WalkFrom(SceneObject& o, V& visit, S& stop) {
    const bool descend = visit(o);
    if (stop()) return true;
    if (!descend) return false;
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
      if (WalkFrom(o.transform().GetChild(i).object(), visit, stop)) return true;
    return false;
  }

  void Own(std::unique_ptr<SceneObject> o);
  std::unique_ptr<SceneObject> Disown(SceneObject& o);
  void AddRoot(SceneObject& o, int index = -1);
  void RemoveRoot(SceneObject& o);
  void Teardown();
  // Every flip of a component's live flag goes through here, so the registry never drifts.
  void SetLive(Component& c, bool live);

  std::string name_;
  Engine* engine_ = nullptr;
  std::unique_ptr<Logger> ownLog_;  // made the first time a scene on its own logs
  int buildIndex_;
  bool started_ = false;
  bool tearingDown_ = false;
  LiveRegistry registry_;  // outlives the objects: they leave it as they go
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> destroyOrder_;  // DestroyNow's, kept so a destroy does not allocate
  std::vector<Ref<SceneObject>> refreshScratch_;
  std::uint64_t transformWrites_ = 0;  // SceneObject::RefreshActive's, kept likewise
  struct ModuleEntry {
    std::type_index type;
    std::unique_ptr<SceneModule> module;
  };
  std::vector<ModuleEntry> modules_;
};

}  // namespace eng
