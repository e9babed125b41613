/*
 * Lets scene rules query a planned scene or template, and turns what they find into messages with
 * a file and a JSON pointer. The constructor flattens the blueprint into objects, child lists and
 * components, and the queries work on those, on the plan and, when there is one, on the type
 * catalog. Places are looked up in the file's sources; for a component that a template wrote,
 * TemplateSource follows the instances down to the entry, and ErrorAt words its message by the
 * result. Components point into the blueprint, so it must outlive the view.
 */
#include "engine/data/SceneRules.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <set>
#include <stdexcept>
#include <typeindex>

#include "engine/data/BuildList.h"
#include "engine/data/DataMessages.h"
#include "engine/data/DataTemplate.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Registry.h"
#include "engine/data/TypeCatalog.h"

namespace eng {

// Null means the plan does not set the field, not that the field is unknown; ValueOf goes on to
// the constructor's value.
const FieldValue* CheckedComponent::Field(std::string_view name) const {
  for (const auto& [key, value] : plan->fields)
    if (key == name) return &value;
  return nullptr;
}

CheckedScene::CheckedScene(std::string file, const Blueprint& plan, const IdScope& ids, const FileSources& sources,
                           TypeCatalog* types, std::filesystem::path assetsRoot)
    : file_(std::move(file)),
      plan_(plan),
      ids_(ids),
      sources_(sources),
      types_(types),
      assetsRoot_(std::move(assetsRoot)) {
  objects_.resize(plan.nodes.size());
  children_.resize(plan.nodes.size());
  components_.reserve(plan.componentCount);
  int roots = 0;
  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    const NodePlan& n = plan.nodes[i];
    CheckedObject& o = objects_[i];
    o.plan = &n;
    o.parent = n.parent;
    // Roots are counted apart from children: parents -1, 0, 0, -1 give sibling indexes 0, 0, 1, 1.
    // The child's index is the list's size before it is added.
    if (n.parent < 0) {
      o.siblingIndex = roots++;
    } else {
      auto& list = children_[static_cast<std::size_t>(n.parent)];
      o.siblingIndex = static_cast<int>(list.size());
      list.push_back(static_cast<int>(i));
    }
    for (std::size_t c = 0; c < n.components.size(); ++c)
      components_.push_back({&n.components[c], static_cast<int>(i), static_cast<int>(c)});
  }
}

// Without a catalog there is no name to find, so this throws, whereas RequireRegistered lets any
// name pass.
const std::string& CheckedScene::NameOf(const std::type_info& type) const {
  if (types_)
    if (const std::string* name = types_->registry().FindName(std::type_index(type))) return *name;
  throw std::logic_error("a scene rule looks for " + Demangle(type) +
                         ", which the component registry does not know: register the type first");
}

// A misspelt type would match no component and the rule would pass unnoticed, so an unknown name
// throws instead.
void CheckedScene::RequireRegistered(std::string_view type) const {
  if (types_ && !types_->registry().Has(std::string(type)))
    throw std::logic_error("a scene rule looks for components of type '" + std::string(type) +
                           "', which the component registry does not know");
}

bool CheckedScene::Is(const CheckedComponent& c, std::string_view type) const {
  RequireRegistered(type);
  return c.type() == type;
}

// The pointers lead into this view's own components_ and must not be used after it is gone.
std::vector<const CheckedComponent*> CheckedScene::ComponentsOf(std::string_view type) const {
  RequireRegistered(type);
  std::vector<const CheckedComponent*> out;
  for (const CheckedComponent& c : components_)
    if (c.type() == type) out.push_back(&c);
  return out;
}

std::string CheckedScene::PointerOf(int object) const { return sources_.NodePointer(plan_, object); }

// Falls back to the object when this file has no entry for the component, as for one that comes
// from a template.
std::string CheckedScene::PointerOf(const CheckedComponent& c) const {
  if (auto p = sources_.ComponentPointer(plan_, c.object, static_cast<std::size_t>(c.index))) return *p;
  return PointerOf(c.object);
}

std::string CheckedScene::FieldPointer(const CheckedComponent& c, std::string_view field) const {
  if (auto p = sources_.ComponentPointer(plan_, c.object, static_cast<std::size_t>(c.index)))
    return JsonPointerKey(*p, field);
  return PointerOf(c.object);
}

std::string CheckedScene::FieldPointer(const CheckedComponent& c, std::string_view field, std::size_t item) const {
  if (auto p = sources_.ComponentPointer(plan_, c.object, static_cast<std::size_t>(c.index)))
    return JsonPointerIndex(JsonPointerKey(*p, field), item);
  return PointerOf(c.object);
}

// Each turn looks for the component in one file and, failing that, steps into the template whose
// instance holds the node. Node 12 in an instance with base 10 becomes node 2 of the template's
// own plan, while the component index carries over unchanged. Plan, ids, sources and file have to
// change together, as the new node number only has meaning in that template. Nested templates
// repeat the step; a node outside any known instance ends it with nullopt.
std::optional<std::string> CheckedScene::TemplateSource(const CheckedComponent& c) const {
  const Blueprint* plan = &plan_;
  const IdScope* ids = &ids_;
  const FileSources* sources = &sources_;
  const std::string* file = nullptr;
  int node = c.object;
  const auto component = static_cast<std::size_t>(c.index);
  for (;;) {
    // `file` is still null on the first turn, so a component this file writes itself yields
    // nullopt.
    if (auto p = sources->ComponentPointer(*plan, node, component))
      return file ? std::optional<std::string>(*file + ": " + (p->empty() ? "/" : *p)) : std::nullopt;
    const int base = sources->instanceBase[static_cast<std::size_t>(node)];
    auto inst = base < 0 ? ids->instances.end() : ids->instances.find(base);
    if (inst == ids->instances.end()) return std::nullopt;
    const DataTemplate& t = *inst->second;
    node -= base;
    plan = &t.blueprint();
    ids = &t.ids();
    sources = &t.sources();
    file = &t.path();
  }
}

// Takes the plan's value first, then what the type's constructor sets; a field found in neither is
// a mistake in the rule and throws.
FieldValue CheckedScene::ValueOf(const CheckedComponent& c, std::string_view field) const {
  if (const FieldValue* set = c.Field(field)) return *set;
  if (types_)
    if (std::optional<FieldValue> constructed = types_->DefaultOf(c.type(), field)) return *constructed;
  throw std::logic_error(c.type() + " has no field " + std::string(field) +
                         (types_ ? "" : " known here (no type catalog)"));
}

const Component* CheckedScene::Prototype(const CheckedComponent& c) const {
  return types_ ? types_->Prototype(c.type()) : nullptr;
}

Mat4 CheckedScene::WorldMatrix(int object) const {
  Mat4 m(1.0f);
  // Climbs from the object to its root and puts each ancestor's matrix on the left, so a child C
  // under P gives P * C. A root's negative parent ends the loop, and a negative object yields the
  // identity.
  for (int n = object; n >= 0; n = plan_.nodes[static_cast<std::size_t>(n)].parent) {
    const NodePlan& p = plan_.nodes[static_cast<std::size_t>(n)];
    m = Compose(p.position, p.rotation, p.scale) * m;
  }
  return m;
}

std::optional<CheckedScene> CheckedScene::TemplatePlan(const FieldValue& templateField) const {
  // The field holds the template for as long as the rules run. One that was still being
  // checked when the field was read (a template naming itself) is held weakly and skipped.
  const auto* t = dynamic_cast<const DataTemplate*>(templateField.templ.get());
  if (!t || !t->ready()) return std::nullopt;
  return CheckedScene(t->path(), t->blueprint(), t->ids(), t->sources(), types_, assetsRoot_);
}

// This scene comes first, and its file counts as seen from the start, so templates that refer to
// each other or back to it are added once and the search ends.
std::vector<CheckedScene> CheckedScene::WithTemplates() const {
  std::deque<CheckedScene> out{*this};  // grows while read: a deque keeps what it holds in place
  std::set<std::string, std::less<>> seen{file_};
  auto add = [&](const FieldValue& v) {
    if (v.kind != FieldKind::Template) return;
    if (std::optional<CheckedScene> t = TemplatePlan(v); t && seen.insert(t->file()).second)
      out.push_back(std::move(*t));
  };
  // Each template's own template fields are read in turn.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (const CheckedComponent& c : out[i].components())
      for (const auto& [name, value] : c.plan->fields) {
        // Both the value and its list items are offered, as `add` ignores whatever is not a
        // template.
        add(value);
        for (const FieldValue& item : value.list) add(item);
      }
  return {std::make_move_iterator(out.begin()), std::make_move_iterator(out.end())};
}

void SceneReport::Error(std::string_view pointer, std::string_view what) {
  errors_.push_back(AtPointer(file_, pointer, what));
  ++count_;
}

// Takes the file by name, so an error in a template's plan is not put down to the report's own
// file.
void SceneReport::ErrorIn(std::string_view file, std::string_view pointer, std::string_view what) {
  errors_.push_back(AtPointer(file, pointer, what));
  ++count_;
}

// For field "_slots" and item 2, a component from a template is reported at PointerOf with
// "_slots[2]" and the template entry in the text; one written in this file gets a pointer to the
// item itself.
void SceneReport::ErrorAt(const CheckedScene& plan, const CheckedComponent& c, std::string_view field,
                          std::string_view what, std::optional<std::size_t> item) {
  if (std::optional<std::string> from = plan.TemplateSource(c)) {
    std::string name = c.type();
    if (!field.empty()) name += "." + std::string(field);
    if (item) name += "[" + std::to_string(*item) + "]";
    ErrorIn(plan.file(), plan.PointerOf(c), name + " (from " + *from + "): " + std::string(what));
  } else if (field.empty()) {
    ErrorIn(plan.file(), plan.PointerOf(c), what);
  } else {
    ErrorIn(plan.file(), item ? plan.FieldPointer(c, field, *item) : plan.FieldPointer(c, field), what);
  }
}

// The outer level of buildList_ tells whether the list was read yet, the inner one whether there
// is a list. A failed read is thus remembered too and not tried again, and its messages are
// dropped here.
const std::vector<std::string>* CheckedScene::BuildList() const {
  if (!buildList_) {
    std::vector<std::string> ignored;
    buildList_ = ReadBuildList(assetsRoot_, ignored);
  }
  return *buildList_ ? &**buildList_ : nullptr;
}

// Counts from 0 and compares file_ as exact text; nullopt covers both a missing list and a file
// that is not in it.
std::optional<std::size_t> CheckedScene::BuildIndex() const {
  const std::vector<std::string>* scenes = BuildList();
  if (!scenes) return std::nullopt;
  const auto at = std::find(scenes->begin(), scenes->end(), file_);
  if (at == scenes->end()) return std::nullopt;
  return static_cast<std::size_t>(at - scenes->begin());
}

}  // namespace eng
