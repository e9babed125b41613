#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/SceneRules.h"

namespace eng {

// Component types by the name data files use, the actions buttons can bind to, and the
// scene rules a game adds (SceneRules.h, BuiltScene.h). Each library registers its own in a Register*()
// function the program calls.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Action = std::function<void(Component&)>;

  ComponentRegistry();
  static ComponentRegistry& Global();

  // A check every scene must pass when loaded and validated: registry.AddSceneRule(AtMostTwoRivals).
  void AddSceneRule(SceneRule rule) { sceneRules_.push_back(std::move(rule)); }
  const std::vector<SceneRule>& sceneRules() const { return sceneRules_; }
  // A check on the scene built headless, run by --validate on each scene that holds a
  // component of type `needs` (BuiltScene.h): registry.AddBuiltSceneRule("GameController", EveryPlaceIsReachable).
  void AddBuiltSceneRule(std::string needs, std::function<void(const BuiltScene&, SceneReport&)> check) {
    builtSceneRules_.push_back({std::move(needs), std::move(check)});
  }
  const std::vector<BuiltSceneRule>& builtSceneRules() const { return builtSceneRules_; }

  // The most objects a scene or template file may hold, its templates' objects counted, and
  // the most children of one object: the game sets what its levels need, 0 sets no limit.
  // A file past them is refused as it is read, before any check or build runs over it.
  struct FileLimits {
    std::size_t objects = 0;
    std::size_t children = 0;
  };
  void SetFileLimits(FileLimits limits) { fileLimits_ = limits; }
  const FileLimits& fileLimits() const { return fileLimits_; }

  // A type declaring `static constexpr bool kOnePerScene = true;` (a scene-wide service) may
  // appear once in a scene: loading and --validate refuse a second copy (OnePerScene.h).
  template <class T>
  void Register(const std::string& name) {
    factories_[name] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    names_[std::type_index(typeid(T))] = name;
    if constexpr (requires { T::kOnePerScene; }) {
      if (T::kOnePerScene) onePerScene_.insert(name);
    }
  }
  // The registered names of the types a scene may hold once, sorted.
  const std::set<std::string>& OnePerSceneTypes() const { return onePerScene_; }
  // An action by name on a component type: {"target": id, "action": "LoadLevel"}.
  template <class T>
  void RegisterAction(const std::string& name, void (T::*method)()) {
    actions_[name].push_back({[method](Component& c) {
                                if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
                              },
                              [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }});
  }

  bool Has(const std::string& name) const { return factories_.count(name) != 0; }
  std::unique_ptr<Component> Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  // The registered name of a component's type, or empty.
  std::string NameOf(const Component& c) const {
    auto it = names_.find(std::type_index(typeid(c)));
    return it == names_.end() ? std::string() : it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
  }
  // True when `c` has an action of that name.
  bool HasAction(const Component& c, const std::string& action) const {
    auto it = actions_.find(action);
    if (it == actions_.end()) return false;
    for (auto& a : it->second)
      if (a.accepts(const_cast<Component&>(c))) return true;
    return false;
  }
  // The names of every action `c` has, sorted (for messages that list the choices).
  std::vector<std::string> ActionNames(const Component& c) const {
    std::vector<std::string> out;
    for (auto& [name, entries] : actions_)
      for (auto& a : entries)
        if (a.accepts(const_cast<Component&>(c))) {
          out.push_back(name);
          break;
        }
    return out;
  }
  // Runs the action on `c`; false when `c` has no such action.
  bool Invoke(Component& c, const std::string& action) const {
    auto it = actions_.find(action);
    if (it == actions_.end()) return false;
    for (auto& a : it->second)
      if (a.accepts(c)) {
        a.run(c);
        return true;
      }
    return false;
  }

 private:
  struct ActionEntry {
    Action run;
    std::function<bool(Component&)> accepts;
  };
  std::map<std::string, Factory> factories_;
  std::map<std::type_index, std::string> names_;
  std::set<std::string> onePerScene_;
  std::map<std::string, std::vector<ActionEntry>> actions_;
  std::vector<SceneRule> sceneRules_;
  std::vector<BuiltSceneRule> builtSceneRules_;
  FileLimits fileLimits_;
};

}  // namespace eng
