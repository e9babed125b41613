/*
 * Builds a checked scene in an engine of its own, wakes it and runs the registered rules over the
 * result. BuiltScene is the view those rules get: it ties live objects and components back to the
 * plan's indices, and through them to places in the source file. Since waking runs hooks that may
 * destroy things, handles are taken before the scene wakes and the address lookups are made after
 * it.
 */
#include "engine/data/BuiltScene.h"

#include <exception>
#include <memory>
#include <typeindex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"

namespace eng {

// Keeps the build's order, so a handle's position is still the node or component index of the
// plan.
BuiltHandles::BuiltHandles(const BuiltObjects& built) {
  objects.reserve(built.objects.size());
  for (SceneObject* o : built.objects) objects.emplace_back(o);
  components.reserve(built.components.size());
  for (Component* c : built.components) components.emplace_back(c);
}

// The handle lists keep an entry for what is gone, so indices do not shift; only the address maps
// leave it out.
BuiltScene::BuiltScene(const CheckedScene& checked, Scene& scene, BuiltHandles built)
    : checked_(checked), scene_(scene), objects_(std::move(built.objects)), components_(std::move(built.components)) {
  // Looked up by address, so only what still lives is listed: a freed address may be reused.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (SceneObject* o = objects_[i].Get()) nodeOf_.emplace(o, static_cast<int>(i));
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].Get()) indexOf_.emplace(c, i);
}

// Gives null both for an index outside the plan and for an object that was destroyed since the
// build.
SceneObject* BuiltScene::Object(int node) const {
  if (node < 0 || static_cast<std::size_t>(node) >= objects_.size()) return nullptr;
  return objects_[static_cast<std::size_t>(node)].Get();
}

Component* BuiltScene::ComponentAt(std::size_t index) const {
  return index < components_.size() ? components_[index].Get() : nullptr;
}

// The checked components are indexed in the order the build made them, so one index serves both
// lists. A component added while waking is not in the map and gives null.
const CheckedComponent* BuiltScene::CheckedOf(const Component& c) const {
  auto it = indexOf_.find(&c);
  return it == indexOf_.end() ? nullptr : &checked_.components()[it->second];
}

// Climbs to the nearest ancestor that came from the plan, so an object spawned under node 4 while
// waking is reported at node 4. Gives -1 when no ancestor did.
int BuiltScene::NodeOf(const SceneObject& o) const {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto it = nodeOf_.find(&t->object()); it != nodeOf_.end()) return it->second;
  return -1;
}

std::string BuiltScene::PointerOf(const SceneObject& o) const {
  const int node = NodeOf(o);
  return node < 0 ? std::string() : checked_.PointerOf(node);
}

// A component the file does not hold is reported at its object's place, or that of the nearest
// planned ancestor.
std::string BuiltScene::PointerOf(const Component& c) const {
  if (const CheckedComponent* cc = CheckedOf(c)) return checked_.PointerOf(*cc);
  return PointerOf(c.object());
}

std::string BuiltScene::FieldPointer(const Component& c, std::string_view field) const {
  if (const CheckedComponent* cc = CheckedOf(c)) return checked_.FieldPointer(*cc, field);
  return PointerOf(c.object());
}

std::string BuiltScene::FieldPointer(const Component& c, std::string_view field, std::size_t item) const {
  if (const CheckedComponent* cc = CheckedOf(c)) return checked_.FieldPointer(*cc, field, item);
  return PointerOf(c.object());
}

void CheckBuiltScene(const CheckedScene& checked, const Blueprint& plan, const ComponentRegistry& registry,
                     SceneReport& report) {
  std::vector<const BuiltSceneRule*> due;
  for (const BuiltSceneRule& rule : registry.builtSceneRules()) {
    // A rule without a needed type runs on every scene; the others run only when the checked scene
    // holds a component of that type.
    if (!rule.needs) {
      due.push_back(&rule);
      continue;
    }
    const std::string* needs = registry.FindName(std::type_index(*rule.needs));
    if (!needs) {
      report.Error("", "the built-scene rule " + rule.name + " runs on scenes that hold a " + Demangle(*rule.needs) +
                           ", which the component registry does not know: register the type first");
      continue;
    }
    if (!checked.ComponentsOf(*needs).empty()) due.push_back(&rule);
  }
  // With no rule to run, the cost of building and waking the scene is spared.
  if (due.empty()) return;

  // Its own engine: the scene wakes exactly as a load wakes it, and no running game (a test's
  // engine) sees it or is touched by its hooks. What the hooks log is theirs, not the check's:
  // the check tells only what its rules report.
  Engine engine;
  engine.log().SetEcho(false);
  auto owned = std::make_unique<Scene>(checked.file(), -1);
  Scene& scene = *owned;
  BuiltObjects built;
  try {
    BuildBlueprint(plan, registry, scene, nullptr, &built);
  } catch (const std::exception& e) {
    report.Error("", std::string("the scene could not be built to check it: ") + e.what());
    return;
  }
  // Must come before SetScene: the raw pointers in built may dangle once the hooks have run, while
  // a handle made now can tell that its object is gone.
  BuiltHandles handles(built);
  engine.SetScene(std::move(owned));
  // Made after the waking so that its address maps list only survivors, and declared after the
  // engine so that it is destroyed before it.
  const BuiltScene view(checked, scene, std::move(handles));
  for (const BuiltSceneRule* rule : due) {
    // Caught per rule, so one that throws is reported by name and the remaining rules still run.
    try {
      rule->check(view, report);
    } catch (const std::exception& e) {
      report.Error("", "the built-scene rule " + rule->name + " failed: " + e.what());
    }
  }
}

}  // namespace eng
