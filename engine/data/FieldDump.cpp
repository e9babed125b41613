/*
 * Writes live components and objects as JSON by visiting their declared fields and letting the
 * rules of each field's kind produce the value. DumpObject adds the object's own properties and
 * transform, then recurses through its children, passing the same id namer down so that references
 * and "id" entries agree.
 */
#include "engine/data/FieldDump.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/Fields.h"

namespace eng {

namespace {

Json Dump(const FieldInfo& f, const ObjectIdNamer& idOf) { return RulesOf(f.kind).dump(f, idOf); }

// A transform's parts dump as the fields of those kinds would.
template <class T>
Json DumpValue(T value) {
  // `value` is a local copy, so its description is used up before returning. Transform parts hold
  // no references, hence the empty namer.
  return Dump(DescribeField(value), {});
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
  // A component with no registered name falls back to its own type name.
  out["type"] = name.empty() ? component.TypeName() : name;
  // "enabled" is written only when false.
  if (!component.enabled()) out["enabled"] = false;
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
  out["transform"] = {{"position", DumpValue(t.localPosition())},
                      {"rotation", DumpValue(t.localRotation())},
                      {"scale", DumpValue(t.localScale())}};
  Json comps = Json::array();
  // Components already waiting for destruction are left out.
  for (auto& c : object.components())
    if (!c->IsDestroyPending()) comps.push_back(DumpComponent(*c, idOf, registry));
  out["components"] = comps;
  // Starting from an array makes an object without children dump as [] and not null.
  Json children = Json::array();
  for (Transform* child : t.children()) children.push_back(DumpObject(child->object(), idOf, registry));
  out["children"] = children;
  return out;
}

}  // namespace eng
