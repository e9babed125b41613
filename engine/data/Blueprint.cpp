/*
 * Turns a flat list of node plans into live scene objects, and splices one such list into another.
 * Nodes refer to each other by index, which is why appending shifts every stored index and why
 * building goes in two passes: first all objects and components, then the field values that may
 * point at them.
 */
#include "engine/data/Blueprint.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/Registry.h"

namespace eng {

namespace {

// Only the node index moves; a component index counts within its node and stays right. Negative
// means no reference and is left alone. List items are values of their own, so they are shifted
// too.
void Shift(FieldValue& v, int offset) {
  if (v.node >= 0) v.node += offset;
  for (FieldValue& e : v.list) Shift(e, offset);
}

class ApplyVisitor final : public FieldVisitor {
 public:
  ApplyVisitor(const ComponentPlan& plan, const BuiltObjects& built) : plan_(plan), built_(built) {}
  void Visit(const char* name, const FieldInfo& field) override {
    // The component offers its fields one by one, and a field the plan does not name is left at
    // the value the component was made with.
    for (auto& [key, value] : plan_.fields)
      if (key == name) {
        RulesOf(field.kind).store(field, value, built_);
        return;
      }
  }

 private:
  const ComponentPlan& plan_;
  const BuiltObjects& built_;
};

}  // namespace

int AppendBlueprint(Blueprint& outer, const Blueprint& inner, int parent) {
  const int base = static_cast<int>(outer.nodes.size());
  for (const NodePlan& n : inner.nodes) {
    NodePlan copy = n;
    // With 3 nodes already in outer, base is 3: an inner node whose parent is 0 gets parent 3,
    // while an inner root takes the caller's parent, itself an index into outer or -1.
    copy.parent = n.parent < 0 ? parent : n.parent + base;
    for (ComponentPlan& c : copy.components)
      for (auto& [key, value] : c.fields) Shift(value, base);
    outer.nodes.push_back(std::move(copy));
  }
  outer.componentCount += inner.componentCount;
  return base;
}

SceneObject* BuildBlueprint(const Blueprint& plan, const ComponentRegistry& registry, Scene& scene, Transform* parent,
                            BuiltObjects* made) {
  BuiltObjects built;
  built.registry = &registry;
  built.objects.reserve(plan.nodes.size());
  built.firstComponent.reserve(plan.nodes.size());
  built.components.reserve(plan.componentCount);
  std::vector<SceneObject*> roots;
  try {
    for (const NodePlan& n : plan.nodes) {
      // A parent's index is smaller than its child's, so the parent has already been built here.
      Transform* under = n.parent < 0 ? parent : &built.objects[static_cast<std::size_t>(n.parent)]->transform();
      SceneObject& o = scene.CreateDormant(n.name, under);
      if (n.parent < 0) roots.push_back(&o);
      built.objects.push_back(&o);
      o.SetLayer(n.layer);
      o.transform().SetLocalPosition(n.position);
      o.transform().SetLocalRotation(n.rotation);
      o.transform().SetLocalScale(n.scale);
      if (!n.active) o.SetActive(false);
      // Taken before this node's components are added, so it is where they start; ComponentOf adds
      // the component's index within the node to it.
      built.firstComponent.push_back(built.components.size());
      for (const ComponentPlan& c : n.components) {
        std::unique_ptr<Component> made = registry.Create(c.type);
        if (!made) throw std::runtime_error("component type '" + c.type + "' is no longer registered");
        Component& attached = o.Attach(std::move(made));
        if (!c.enabled) attached.SetEnabled(false);
        built.components.push_back(&attached);
      }
    }
    // Fields wait until every object exists, as a reference may name a later node. The index runs
    // through the components in the same order as the first pass pushed them, so both loops must
    // stay alike.
    std::size_t index = 0;
    for (const NodePlan& n : plan.nodes)
      for (const ComponentPlan& c : n.components) {
        Component* target = built.components[index++];
        if (c.fields.empty()) continue;
        ApplyVisitor visitor(c, built);
        target->Fields(visitor);
      }
  } catch (...) {
    // Never leave half a tree behind: it would wake with the scene.
    for (SceneObject* r : roots) scene.DestroyNow(*r);
    throw;
  }
  if (made) *made = std::move(built);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace eng
