#include "engine/data/FieldDump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

namespace eng {

namespace {

// The shortest decimal that reads back as the same float: 0.1f dumps as 0.1, not 0.10000000149.
Json Number(float f) {
  if (!std::isfinite(f)) return nullptr;
  if (f == 0.0f) return 0;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  *end = '\0';
  const double d = std::strtod(buf, nullptr);
  if (d == std::floor(d) && std::abs(d) < 1e15) return static_cast<long long>(d);
  return d;
}

Json Numbers(const float* v, int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(Number(v[i]));
  return out;
}

// Rotations dump as Euler degrees, rounded past anything a person would type.
Json Degrees(const Quat& q) {
  Vec3 e = ToEuler(q);
  for (int i = 0; i < 3; ++i) e[i] = std::round(e[i] * 1000.0f) / 1000.0f;
  return Numbers(&e.x, 3);
}

// "#RRGGBB[AA]" when every channel is a whole step of 1/255, else [r, g, b, a].
Json ColourJson(const Vec4& c) {
  int bytes[4];
  bool exact = true;
  for (int i = 0; i < 4; ++i) {
    const float scaled = c[i] * 255.0f;
    bytes[i] = static_cast<int>(std::lround(scaled));
    if (std::abs(scaled - static_cast<float>(bytes[i])) > 1e-3f || bytes[i] < 0 || bytes[i] > 255) exact = false;
  }
  if (!exact) return Numbers(&c.x, 4);
  char buf[10];
  if (bytes[3] == 255) std::snprintf(buf, sizeof buf, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
  else std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  return std::string(buf);
}

Json ObjectId(const SceneObject* o, const ObjectIdNamer& idOf) {
  if (!o) return nullptr;
  return idOf ? idOf(*o) : o->name();
}

Json Dump(const FieldInfo& f, const ObjectIdNamer& idOf) {
  switch (f.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(f.ptr);
    case FieldKind::Int: return *static_cast<int*>(f.ptr);
    case FieldKind::Float: return Number(*static_cast<float*>(f.ptr));
    case FieldKind::String: return *static_cast<std::string*>(f.ptr);
    case FieldKind::Vec2: return Numbers(&static_cast<Vec2*>(f.ptr)->x, 2);
    case FieldKind::Vec3: return Numbers(&static_cast<Vec3*>(f.ptr)->x, 3);
    case FieldKind::Vec4: return Numbers(&static_cast<Vec4*>(f.ptr)->x, 4);
    case FieldKind::Color: return ColourJson(*static_cast<Vec4*>(f.ptr));
    case FieldKind::Rotation: return Degrees(*static_cast<Quat*>(f.ptr));
    case FieldKind::Enum: {
      const int value = f.getEnum();
      for (const EnumName& e : f.enumNames)
        if (e.value == value) return e.name;
      return value;  // not a declared name: keep the number so nothing is lost
    }
    case FieldKind::ObjectRef: return ObjectId(static_cast<Ref<SceneObject>*>(f.ptr)->Get(), idOf);
    case FieldKind::TransformRef: {
      Transform* t = static_cast<Ref<Transform>*>(f.ptr)->Get();
      return ObjectId(t ? &t->object() : nullptr, idOf);
    }
    case FieldKind::ComponentRef: {
      Component* c = f.getComponent();
      return ObjectId(c ? &c->object() : nullptr, idOf);
    }
    case FieldKind::Template: {
      const TemplateRef& t = *static_cast<TemplateRef*>(f.ptr);
      return t ? Json(t->path()) : Json(nullptr);
    }
    case FieldKind::Curve: {
      Json keys = Json::array();
      for (const Keyframe& k : static_cast<Curve*>(f.ptr)->keys())
        keys.push_back({{"time", Number(k.time)}, {"value", Number(k.value)}, {"in", Number(k.inTangent)}, {"out", Number(k.outTangent)}});
      return keys;
    }
    case FieldKind::Picture: {
      const Picture& p = *static_cast<Picture*>(f.ptr);
      return p.empty() ? Json(nullptr) : Json(p.path);
    }
    case FieldKind::Action: {
      const ActionBinding& a = *static_cast<ActionBinding*>(f.ptr);
      Component* target = a.target.Get();
      if (!target) return nullptr;
      return {{"target", ObjectId(&target->object(), idOf)}, {"action", a.action}};
    }
    case FieldKind::List: {
      Json list = Json::array();
      for (std::size_t i = 0, n = f.size(); i < n; ++i) list.push_back(Dump(f.element(i), idOf));
      return list;
    }
  }
  return nullptr;
}

class DumpVisitor final : public FieldVisitor {
 public:
  DumpVisitor(Json& out, const ObjectIdNamer& idOf) : out_(out), idOf_(idOf) {}
  void Visit(const char* name, const FieldInfo& field) override { out_[name] = Dump(field, idOf_); }

 private:
  Json& out_;
  const ObjectIdNamer& idOf_;
};

}  // namespace

Json DumpComponent(Component& component, const ObjectIdNamer& idOf, const ComponentRegistry& registry) {
  Json out = Json::object();
  const std::string name = registry.NameOf(component);
  out["type"] = name.empty() ? component.TypeName() : name;
  DumpVisitor visitor(out, idOf);
  component.Fields(visitor);
  return out;
}

Json DumpObject(SceneObject& object, const ObjectIdNamer& idOf, const ComponentRegistry& registry) {
  Json out = Json::object();
  out["name"] = object.name();
  if (idOf)
    if (std::string id = idOf(object); !id.empty()) out["id"] = id;
  out["active"] = object.activeSelf();
  out["layer"] = object.layer();
  const Transform& t = object.transform();
  out["transform"] = {{"position", Numbers(&t.localPosition().x, 3)},
                      {"rotation", Degrees(t.localRotation())},
                      {"scale", Numbers(&t.localScale().x, 3)}};
  Json comps = Json::array();
  for (auto& c : object.components())
    if (!c->IsDestroyPending()) comps.push_back(DumpComponent(*c, idOf, registry));
  out["components"] = comps;
  Json children = Json::array();
  for (Transform* child : t.children()) children.push_back(DumpObject(child->object(), idOf, registry));
  out["children"] = children;
  return out;
}

}  // namespace eng
