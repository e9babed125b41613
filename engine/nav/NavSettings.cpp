/*
 * Feeds a scene's agent and voxel settings to the navmesh bake and asks for a new bake when they
 * change. SetSettings and the component hooks only mark the scene's NavWorld dirty; the bake runs
 * when that world next refreshes. It reads the settings through Sanitized, which corrects a copy,
 * so the stored values stay as entered.
 */
#include "engine/nav/NavSettings.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavWorld.h"

namespace eng {

NavBakeSettings NavBakeSettings::Sanitized(std::string& problems) const {
  const NavBakeSettings defaults;
  NavBakeSettings s = *this;
  problems.clear();
  auto fix = [&](float& value, float fallback, const char* name, bool allowZero) {
    // Zero passes only where allowZero is set; the bake divides by both cell sizes, so they must
    // be positive.
    const bool ok = std::isfinite(value) && (allowZero ? value >= 0.0f : value > 0.0f);
    if (ok) return;
    if (!problems.empty()) problems += ", ";
    problems += std::string(name) + " " + std::to_string(value) + " (using " + std::to_string(fallback) + ")";
    value = fallback;
  };
  fix(s.agentRadius, defaults.agentRadius, "_agentRadius", true);
  fix(s.agentHeight, defaults.agentHeight, "_agentHeight", false);
  fix(s.maxClimb, defaults.maxClimb, "_maxClimb", true);
  fix(s.maxSlope, defaults.maxSlope, "_maxSlope", true);
  fix(s.cellSize, defaults.cellSize, "_cellSize", false);
  fix(s.cellHeight, defaults.cellHeight, "_cellHeight", false);
  // Too steep a slope is capped without an entry in problems: 120 becomes 90, while -5 becomes the
  // default 45 and is listed.
  if (s.maxSlope > 90.0f) s.maxSlope = 90.0f;
  return s;
}

void NavSettings::Fields(FieldVisitor& v) {
  // An agent wider than 20 units or taller than 50 finds no room on a level's floors.
  v.Field("_agentRadius", settings_.agentRadius, {0.01, 10.0});
  v.Field("_agentHeight", settings_.agentHeight, {0.1, 50.0});
  v.Field("_maxClimb", settings_.maxClimb, {0.0, 50.0});
  v.Field("_maxSlope", settings_.maxSlope, {0.0, 90.0});
  // A cell wider than an agent loses the gaps agents fit through, and a coarse grid bakes huge
  // polygons whose detail mesh takes seconds.
  v.Field("_cellSize", settings_.cellSize, {0.01, 1.0});
  v.Field("_cellHeight", settings_.cellHeight, {0.01, 1.0});
}

void NavSettings::SetSettings(const NavBakeSettings& s) {
  settings_ = s;
  if (IsLive())
    if (auto* w = object().scene().FindModule<NavWorld>()) w->MarkDirty();
}

void NavSettings::OnEnable() { object().scene().Module<NavWorld>().MarkDirty(); }
void NavSettings::OnDisable() {
  if (auto* w = object().scene().FindModule<NavWorld>()) w->MarkDirty();
}
void NavSettings::OnMovedScene(Scene& from) {
  if (!IsLive()) return;
  // Both worlds need a new bake: the old one loses these settings, the new one gains them.
  if (auto* w = from.FindModule<NavWorld>()) w->MarkDirty();
  object().scene().Module<NavWorld>().MarkDirty();
}

}  // namespace eng
