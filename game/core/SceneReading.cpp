#include "game/core/SceneReading.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/BuildList.h"

namespace game::scene_reading {

std::vector<const CheckedComponent*> On(const CheckedScene& s, int object) {
  std::vector<const CheckedComponent*> out;
  for (const CheckedComponent& c : s.components())
    if (c.object == object) out.push_back(&c);
  return out;
}

const CheckedComponent* FirstOn(const CheckedScene& s, int object, std::string_view type) {
  for (const CheckedComponent& c : s.components())
    if (c.object == object && c.type() == type) return &c;
  return nullptr;
}

const CheckedComponent* ComponentAt(const CheckedScene& s, const FieldValue& v) {
  if (v.node < 0) return nullptr;
  for (const CheckedComponent& c : s.components())
    if (c.object == v.node && c.index == v.component) return &c;
  return nullptr;
}

const eng::NodePlan& PlanOf(const CheckedScene& s, int object) {
  return *s.objects()[static_cast<std::size_t>(object)].plan;
}

std::vector<int> Subtree(const CheckedScene& s, int object) {
  std::vector<int> out{object};
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int child : s.ChildrenOf(out[i])) out.push_back(child);
  return out;
}

bool ActiveFromLoad(const CheckedScene& s, int object) {
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (!PlanOf(s, o).active) return false;
  return true;
}

bool Within(const CheckedScene& s, int object, int ancestor) {
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (o == ancestor) return true;
  return false;
}

std::optional<std::size_t> BuildIndexOf(const CheckedScene& s) {
  std::vector<std::string> ignored;  // build.json's own check says what is wrong with it
  const std::optional<std::vector<std::string>> scenes = eng::ReadBuildList(s.assetsRoot(), ignored);
  if (!scenes) return std::nullopt;
  const auto at = std::find(scenes->begin(), scenes->end(), s.file());
  if (at == scenes->end()) return std::nullopt;
  return static_cast<std::size_t>(at - scenes->begin());
}

int MainCameraObject(const CheckedScene& s) {
  for (const CheckedComponent* c : s.ComponentsOf("Camera"))
    if (s.ValueOf(*c, "_isMain").boolean) return c->object;
  return -1;
}

eng::Vec3 PositionOf(const CheckedScene& s, int object) { return eng::Vec3(s.WorldMatrix(object)[3]); }

const std::string& NameOf(const CheckedScene& s, int object) { return PlanOf(s, object).name; }

std::string QuotedName(const CheckedScene& s, int object) { return "'" + NameOf(s, object) + "'"; }

void Tell(SceneReport& report, const CheckedScene& s, const CheckedComponent& c, const std::string& what,
          std::string_view field, std::optional<std::size_t> item) {
  if (std::optional<std::string> from = s.TemplateSource(c)) {
    std::string name = c.type();
    if (!field.empty()) name += "." + std::string(field);
    if (item) name += "[" + std::to_string(*item) + "]";
    report.Error(s.PointerOf(c), name + " (from " + *from + "): " + what);
  } else if (field.empty()) {
    report.Error(s.PointerOf(c), what);
  } else {
    report.Error(item ? s.FieldPointer(c, field, *item) : s.FieldPointer(c, field), what);
  }
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string out = buf;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

std::string Ground(const eng::Vec3& p) { return "(x " + Num(p.x) + ", z " + Num(p.z) + ")"; }

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace game::scene_reading
