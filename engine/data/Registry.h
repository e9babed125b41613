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
// scene rules a game adds (SceneRules.h, BuiltScene.h). Whoever runs scenes (the app, a test,
// a tool) makes one, has each library register its own into it, and hands it to the loaders.
// A name is registered once: a second type, action or rule under a name already taken throws
// std::logic_error naming it, so two libraries cannot quietly claim the same data name.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Action = std::function<void(Component&)>;
  using BuiltCheck = std::function<void(const BuiltScene&, SceneReport&)>;

  ComponentRegistry();
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // A check every scene must pass when loaded and validated, under a name of its own that
  // messages show: registry.AddSceneRule("AtMostTwoRivals", AtMostTwoRivals).
  void AddSceneRule(std::string name, SceneRule rule);
  const std::vector<NamedSceneRule>& sceneRules() const { return sceneRules_; }
  // A check on the scene built headless, run by --validate on each scene that holds a T
  // (BuiltScene.h): registry.AddBuiltSceneRule<GameController>("EveryPlaceIsReachable", ...).
  template <class T>
  void AddBuiltSceneRule(std::string name, BuiltCheck check) {
    AddBuiltRule(std::move(name), &typeid(T), std::move(check));
  }
  // The same, run on every scene.
  void AddBuiltSceneRule(std::string name, BuiltCheck check) {
    AddBuiltRule(std::move(name), nullptr, std::move(check));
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
    Claim(name, typeid(T));
    factories_[name] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    cppTypes_[name] = &typeid(T);
    names_.emplace(std::type_index(typeid(T)), name);
    if constexpr (requires { T::kOnePerScene; }) {
      if (T::kOnePerScene) onePerScene_.insert(name);
    }
  }
  // The registered names of the types a scene may hold once, sorted.
  const std::set<std::string>& OnePerSceneTypes() const { return onePerScene_; }
  // An action by name on a component type: {"target": id, "action": "LoadLevel"}.
  template <class T>
  void RegisterAction(const std::string& name, void (T::*method)()) {
    ClaimAction(name, typeid(T));
    actions_[name].push_back({[method](Component& c) {
                                if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
                              },
                              [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }, &typeid(T)});
  }

  bool Has(const std::string& name) const { return factories_.count(name) != 0; }
  std::unique_ptr<Component> Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  // The registered name of a component's type, or empty.
  std::string NameOf(const Component& c) const {
    const std::string* name = FindName(std::type_index(typeid(c)));
    return name ? *name : std::string();
  }
  // The registered name of a C++ type, or null for one never registered.
  const std::string* FindName(std::type_index type) const {
    auto it = names_.find(type);
    return it == names_.end() ? nullptr : &it->second;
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
    const std::type_info* type;
  };
  void Claim(const std::string& name, const std::type_info& type) const;
  void ClaimAction(const std::string& name, const std::type_info& type) const;
  void ClaimRule(const std::string& name) const;
  void AddBuiltRule(std::string name, const std::type_info* needs, BuiltCheck check);

  std::map<std::string, Factory> factories_;
  std::map<std::type_index, std::string> names_;
  std::map<std::string, const std::type_info*> cppTypes_;
  std::set<std::string> onePerScene_;
  std::map<std::string, std::vector<ActionEntry>> actions_;
  std::vector<NamedSceneRule> sceneRules_;
  std::vector<BuiltSceneRule> builtSceneRules_;
  FileLimits fileLimits_;
};

}  // namespace eng
