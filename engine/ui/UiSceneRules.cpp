#include "engine/ui/UiSceneRules.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/DataMessages.h"
#include "engine/data/SceneRules.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

void TemplatesIn(const FieldValue& v, std::vector<const FieldValue*>& out) {
  if (v.kind == FieldKind::Template) out.push_back(&v);
  for (const FieldValue& item : v.list) TemplatesIn(item, out);
}

// The objects of `s` and of every template its fields spawn (a runner, a car), each told in
// its own file; `seen` keeps a template that several fields name to one look.
void FlatObjectsIn(const CheckedScene& s, SceneReport& report, bool own, std::set<std::string>& seen) {
  std::vector<bool> panel(s.objects().size(), false);
  std::vector<const FieldValue*> spawned;
  for (const CheckedComponent& c : s.components()) {
    if (dynamic_cast<const UiRect*>(s.Prototype(c))) panel[static_cast<std::size_t>(c.object)] = true;
    for (const auto& field : c.plan->fields) TemplatesIn(field.second, spawned);
  }
  for (std::size_t o = 0; o < s.objects().size(); ++o) {
    const Vec3& scale = s.objects()[o].plan->scale;
    if (panel[o] || (scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f)) continue;
    const std::string what = Quoted(s.objects()[o].plan->name) +
                             " has a scale of 0, which flattens it to nothing: only a UI panel (a UiRect) starts at 0 to "
                             "grow in; hide it with \"active\": false instead, or give it a scale above 0";
    if (own) report.Error(s.PointerOf(static_cast<int>(o)), what);
    else report.ErrorIn(s.file(), s.PointerOf(static_cast<int>(o)), what);
  }
  for (const FieldValue* t : spawned)
    if (std::optional<CheckedScene> plan = s.TemplatePlan(*t); plan && seen.insert(plan->file()).second)
      FlatObjectsIn(*plan, report, false, seen);
}

}  // namespace

void OnlyPanelsStartFlat(const CheckedScene& s, SceneReport& report) {
  std::set<std::string> seen;
  FlatObjectsIn(s, report, true, seen);
}

}  // namespace eng
