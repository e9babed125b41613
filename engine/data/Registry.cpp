/*
 * Guards the registry's tables against clashing names. Each Claim function only looks and throws
 * std::logic_error; the functions that add an entry call it before they touch a table, so a
 * refused registration leaves everything as it was.
 */
#include "engine/data/Registry.h"

#include <stdexcept>

namespace eng {

// Any program that registers components has fields to name in its error log.
ComponentRegistry::ComponentRegistry() = default;

// Keeps names and types one to one: the first test refuses a second type under a taken name, the
// second refuses a second name for a known type.
void ComponentRegistry::Claim(const std::string& name, const std::type_info& type) const {
  if (auto it = cppTypes_.find(name); it != cppTypes_.end())
    throw std::logic_error("component type '" + name + "' is registered twice (it names " + Demangle(*it->second) +
                           " already); register each type once, under a name of its own");
  if (const std::string* known = FindName(std::type_index(type)))
    throw std::logic_error("component type " + Demangle(type) + " is registered as '" + *known + "' and again as '" +
                           name + "'; a type has one name in data");
}

// Several component types may share an action name; only the same name on exactly the same type is
// refused. Where two entries accept one component, as with a base and a derived class, Invoke runs
// the one registered first.
void ComponentRegistry::ClaimAction(const std::string& name, const std::type_info& type) const {
  if (auto it = actions_.find(name); it != actions_.end())
    for (const ActionEntry& a : it->second)
      if (*a.type == type)
        throw std::logic_error("action '" + name + "' of " + Demangle(type) + " is registered twice");
}

// Plain and built rules share one set of names, so both lists are searched.
void ComponentRegistry::ClaimRule(const std::string& name) const {
  if (name.empty()) throw std::logic_error("a scene rule needs a name, for the messages it gives");
  bool taken = false;
  for (const NamedSceneRule& r : sceneRules_) taken = taken || r.name == name;
  for (const BuiltSceneRule& r : builtSceneRules_) taken = taken || r.name == name;
  if (taken) throw std::logic_error("scene rule '" + name + "' is added twice; a rule is added once, by its folder");
}

void ComponentRegistry::AddSceneRule(std::string name, SceneRule rule) {
  ClaimRule(name);
  sceneRules_.push_back({std::move(name), std::move(rule)});
}

void ComponentRegistry::AddBuiltRule(std::string name, const std::type_info* needs, BuiltCheck check) {
  ClaimRule(name);
  builtSceneRules_.push_back({std::move(name), needs, std::move(check)});
}

}  // namespace eng
