#pragma once
// Built-scene rules: checks that need a scene made, not only read, such as places that must
// be reachable over the navmesh its floors and walls bake. --validate runs them after a scene
// passes the data rules; each scene that holds the component a rule names is built headless
// in an engine of its own: objects made and woken (their creation hooks run), navmesh baked,
// no frame run. Waking runs creation hooks, and the destroys they ask for (a duplicate
// service removing itself) are carried out as the wake ends, so what was built is held by
// handles taken before the scene woke, never by pointers. Loading a scene to play does not run them: it would build
// every level twice, and what they find cannot change without the files changing, which --validate sees. Registered in
// one line, by name, in the Register() of the folder that owns it:
//   registry.AddBuiltSceneRule<GameController>("EveryPlaceIsReachable", EveryPlaceIsReachable);
// with
//   void EveryPlaceIsReachable(const BuiltScene& scene, SceneReport& report) {
//     for (GameController* gc : scene.All<GameController>())
//       if (...) report.Error(scene.FieldPointer(*gc, "EnemySpawnPoints", 0), "is not on the navmesh");
//   }
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Blueprint.h"
#include "engine/data/SceneRules.h"

namespace eng {

class Component;
class ComponentRegistry;
class Scene;
class SceneObject;

// Handles to what one build made, per node and per component, taken while all of it lives.
struct BuiltHandles {
  explicit BuiltHandles(const BuiltObjects& built);
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<Component>> components;
};

class BuiltScene {
 public:
  BuiltScene(const CheckedScene& checked, Scene& scene, BuiltHandles built);

  const CheckedScene& checked() const { return checked_; }
  Scene& scene() const { return scene_; }

  // What was built from checked().objects()[node] and checked().components()[index]; null once
  // a creation hook destroyed it.
  SceneObject* Object(int node) const;
  Component* ComponentAt(std::size_t index) const;
  // Every built component that is a T, in file order, hidden and switched-off ones included.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (T* t = dynamic_cast<T*>(components_[i].Get())) out.push_back(t);
    return out;
  }

  // The data entry a built component came from; null for one a hook made.
  const CheckedComponent* CheckedOf(const Component& c) const;
  // JSON paths for messages, as CheckedScene gives them. Objects and components a hook made
  // are named by the nearest built object above them.
  std::string PointerOf(const SceneObject& o) const;
  std::string PointerOf(const Component& c) const;
  std::string FieldPointer(const Component& c, std::string_view field) const;
  std::string FieldPointer(const Component& c, std::string_view field, std::size_t item) const;

 private:
  int NodeOf(const SceneObject& o) const;

  const CheckedScene& checked_;
  Scene& scene_;
  // Handles, not pointers: a creation hook may destroy what was built (a duplicate service).
  std::vector<Ref<SceneObject>> objects_;
  std::vector<Ref<Component>> components_;
  std::unordered_map<const SceneObject*, int> nodeOf_;
  std::unordered_map<const Component*, std::size_t> indexOf_;
};

struct BuiltSceneRule {
  std::string name;
  const std::type_info* needs = nullptr;  // a component type the scene must hold for the rule to run; null: every scene
  std::function<void(const BuiltScene& scene, SceneReport& report)> check;
};

// Builds the checked scene headless in an engine of its own and holds it to the registry's
// built-scene rules that apply to it; a scene none applies to is not built.
void CheckBuiltScene(const CheckedScene& checked, const Blueprint& plan, const ComponentRegistry& registry,
                     SceneReport& report);

}  // namespace eng
