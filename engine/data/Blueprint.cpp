#include "engine/data/Blueprint.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/data/Registry.h"

namespace eng {

namespace {

void Shift(FieldValue& v, int offset) {
  if (v.node >= 0) v.node += offset;
  for (FieldValue& e : v.list) Shift(e, offset);
}

// What one build made, for resolving references by node index.
struct Built {
  std::vector<SceneObject*> objects;
  std::vector<std::size_t> firstComponent;  // per node, into components
  std::vector<Component*> components;
};

void Apply(const FieldInfo& f, const FieldValue& v, const Built& built) {
  auto object = [&]() -> SceneObject* { return v.node >= 0 ? built.objects[static_cast<std::size_t>(v.node)] : nullptr; };
  auto component = [&]() -> Component* {
    if (v.node < 0 || v.component < 0) return nullptr;
    return built.components[built.firstComponent[static_cast<std::size_t>(v.node)] + static_cast<std::size_t>(v.component)];
  };
  switch (f.kind) {
    case FieldKind::Bool: *static_cast<bool*>(f.ptr) = v.boolean; break;
    case FieldKind::Int: *static_cast<int*>(f.ptr) = v.integer; break;
    case FieldKind::Float: *static_cast<float*>(f.ptr) = v.number; break;
    case FieldKind::String: *static_cast<std::string*>(f.ptr) = v.text; break;
    case FieldKind::Vec2: *static_cast<Vec2*>(f.ptr) = Vec2(v.vec); break;
    case FieldKind::Vec3: *static_cast<Vec3*>(f.ptr) = Vec3(v.vec); break;
    case FieldKind::Vec4:
    case FieldKind::Color: *static_cast<Vec4*>(f.ptr) = v.vec; break;
    case FieldKind::Rotation: *static_cast<Quat*>(f.ptr) = v.rotation; break;
    case FieldKind::Enum: f.setEnum(v.integer); break;
    case FieldKind::ObjectRef: *static_cast<Ref<SceneObject>*>(f.ptr) = object(); break;
    case FieldKind::TransformRef: {
      SceneObject* o = object();
      *static_cast<Ref<Transform>*>(f.ptr) = o ? &o->transform() : nullptr;
      break;
    }
    case FieldKind::ComponentRef:
      if (!f.setComponent(component())) throw std::runtime_error("a reference no longer matches its field's type");
      break;
    case FieldKind::Template: *static_cast<TemplateRef*>(f.ptr) = v.templ ? v.templ : v.pendingTempl.lock(); break;
    case FieldKind::Curve: static_cast<Curve*>(f.ptr)->SetKeys(v.keys); break;
    case FieldKind::Picture: static_cast<Picture*>(f.ptr)->path = v.text; break;
    case FieldKind::Action: *static_cast<ActionBinding*>(f.ptr) = ActionBinding{component(), v.text}; break;
    case FieldKind::List:
      f.resize(v.list.size());
      for (std::size_t i = 0; i < v.list.size(); ++i) Apply(f.element(i), v.list[i], built);
      break;
  }
}

class ApplyVisitor final : public FieldVisitor {
 public:
  ApplyVisitor(const ComponentPlan& plan, const Built& built) : plan_(plan), built_(built) {}
  void Visit(const char* name, const FieldInfo& field) override {
    for (auto& [key, value] : plan_.fields)
      if (key == name) {
        Apply(field, value, built_);
        return;
      }
  }

 private:
  const ComponentPlan& plan_;
  const Built& built_;
};

}  // namespace

int AppendBlueprint(Blueprint& outer, const Blueprint& inner, int parent) {
  const int base = static_cast<int>(outer.nodes.size());
  for (const NodePlan& n : inner.nodes) {
    NodePlan copy = n;
    copy.parent = n.parent < 0 ? parent : n.parent + base;
    for (ComponentPlan& c : copy.components)
      for (auto& [key, value] : c.fields) Shift(value, base);
    outer.nodes.push_back(std::move(copy));
  }
  outer.componentCount += inner.componentCount;
  return base;
}

SceneObject* BuildBlueprint(const Blueprint& plan, const ComponentRegistry& registry, Scene& scene, Transform* parent) {
  Built built;
  built.objects.reserve(plan.nodes.size());
  built.firstComponent.reserve(plan.nodes.size());
  built.components.reserve(plan.componentCount);
  std::vector<SceneObject*> roots;
  try {
    for (const NodePlan& n : plan.nodes) {
      Transform* under = n.parent < 0 ? parent : &built.objects[static_cast<std::size_t>(n.parent)]->transform();
      SceneObject& o = scene.CreateDormant(n.name, under);
      if (n.parent < 0) roots.push_back(&o);
      built.objects.push_back(&o);
      o.SetLayer(n.layer);
      o.transform().SetLocalPosition(n.position);
      o.transform().SetLocalRotation(n.rotation);
      o.transform().SetLocalScale(n.scale);
      if (!n.active) o.SetActive(false);
      built.firstComponent.push_back(built.components.size());
      for (const ComponentPlan& c : n.components) {
        std::unique_ptr<Component> made = registry.Create(c.type);
        if (!made) throw std::runtime_error("component type '" + c.type + "' is no longer registered");
        built.components.push_back(&o.Attach(std::move(made)));
      }
    }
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
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace eng
