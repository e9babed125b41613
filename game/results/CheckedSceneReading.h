#pragma once
// Small questions the battle's and the results' scene rules ask of a checked scene.
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/SceneRules.h"

namespace game::scene_reading {

// The component a reference or action binding names, or null when it names none.
inline const eng::CheckedComponent* ComponentAt(const eng::CheckedScene& s, const eng::FieldValue& v) {
  if (v.node < 0) return nullptr;
  for (const eng::CheckedComponent& c : s.components())
    if (c.object == v.node && c.index == v.component) return &c;
  return nullptr;
}

inline const eng::NodePlan& PlanOf(const eng::CheckedScene& s, int object) {
  return *s.objects()[static_cast<std::size_t>(object)].plan;
}

// It and every object above it start active: it is live from the scene's first frame.
inline bool ActiveFromLoad(const eng::CheckedScene& s, int object) {
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (!PlanOf(s, o).active) return false;
  return true;
}

// `object` is `ancestor` or below it.
inline bool Within(const eng::CheckedScene& s, int object, int ancestor) {
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (o == ancestor) return true;
  return false;
}

inline const eng::CheckedComponent* FirstOn(const eng::CheckedScene& s, int object, std::string_view type) {
  for (const eng::CheckedComponent& c : s.components())
    if (c.object == object && c.type() == type) return &c;
  return nullptr;
}

// The object carrying the main camera, or -1.
inline int MainCameraObject(const eng::CheckedScene& s) {
  for (const eng::CheckedComponent* c : s.ComponentsOf("Camera"))
    if (s.ValueOf(*c, "_isMain").boolean) return c->object;
  return -1;
}

// Reports at a field of a component, or at the component's template entry with the field
// spelled out when a template brings it.
inline void Tell(eng::SceneReport& report, const eng::CheckedScene& s, const eng::CheckedComponent& c,
                 const std::string& what, std::string_view field = {}) {
  if (std::optional<std::string> from = s.TemplateSource(c)) {
    std::string name = c.type();
    if (!field.empty()) name += "." + std::string(field);
    report.Error(s.PointerOf(c), name + " (from " + *from + "): " + what);
  } else {
    report.Error(field.empty() ? s.PointerOf(c) : s.FieldPointer(c, field), what);
  }
}

inline std::string NameOf(const eng::CheckedScene& s, int object) { return "'" + PlanOf(s, object).name + "'"; }

}  // namespace game::scene_reading
