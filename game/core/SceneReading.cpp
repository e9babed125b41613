/*
 * Reads a checked scene as data, so rules can judge a level without running it. Objects are plain
 * indices into the scene's list, and a negative index stands for no object, which is what ends
 * every climb through the parents. Collider fields and world matrices become axis-aligned world
 * boxes that can be compared, and the text helpers turn numbers and boxes into message wording.
 */
#include "game/core/SceneReading.h"

#include <algorithm>
#include <cstdio>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace game::scene_reading {

std::vector<const CheckedComponent*> On(const CheckedScene& s, int object) {
  std::vector<const CheckedComponent*> out;
  for (const CheckedComponent& c : s.components())
    if (c.object == object) out.push_back(&c);
  return out;
}

const CheckedComponent* ComponentAt(const CheckedScene& s, const FieldValue& v) {
  // A negative node names nothing, so the search is skipped.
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
  // The list is also the queue: children are appended while it is being walked, level by level. It
  // goes by index because push_back may reallocate and would invalidate iterators.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int child : s.ChildrenOf(out[i])) out.push_back(child);
  return out;
}

bool ActiveFromLoad(const CheckedScene& s, int object) {
  // One inactive ancestor is enough to keep the object from being live at load.
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (!PlanOf(s, o).active) return false;
  return true;
}

bool Within(const CheckedScene& s, int object, int ancestor) {
  for (int o = object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (o == ancestor) return true;
  return false;
}

std::optional<std::size_t> BuildIndexOf(const CheckedScene& s) { return s.BuildIndex(); }

int MainCameraObject(const CheckedScene& s) {
  for (const CheckedComponent* c : s.ComponentsOf<eng::Camera>())
    if (s.ValueOf(*c, "_isMain").boolean) return c->object;
  return -1;
}

// Column 3 of the world matrix holds the translation.
eng::Vec3 PositionOf(const CheckedScene& s, int object) { return eng::Vec3(s.WorldMatrix(object)[3]); }

const std::string& NameOf(const CheckedScene& s, int object) { return PlanOf(s, object).name; }

std::string QuotedName(const CheckedScene& s, int object) { return "'" + NameOf(s, object) + "'"; }

void Tell(SceneReport& report, const CheckedScene& s, const CheckedComponent& c, const std::string& what,
          std::string_view field, std::optional<std::size_t> item) {
  report.ErrorAt(s, c, field, what, item);
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  // Zeros go first, then a bare point: "1.50" gives "1.5" and "3.00" gives "3". The point stops
  // the loop, so "100.00" keeps its whole zeros. A tiny negative such as -0.001 ends as "-0" and
  // is returned as "0".
  std::string out = buf;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

std::string Ground(const eng::Vec3& p) { return "(x " + Num(p.x) + ", z " + Num(p.z) + ")"; }

void WorldBox::Add(const eng::Vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

WorldBox Around(const eng::Mat4& world, const eng::Vec3& centre, const eng::Vec3& half, const eng::Quat& turn) {
  WorldBox b;
  // The low three bits of i pick the signs of a corner: i = 5 is +x, -y, +z. The turn applies
  // about the centre, before the world matrix.
  for (int i = 0; i < 8; ++i) {
    const eng::Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    b.Add(eng::Vec3(world * eng::Vec4(centre + turn * corner, 1.0f)));
  }
  return b;
}

bool ColliderBox(const CheckedScene& s, const CheckedComponent& c, WorldBox& out) {
  eng::Vec3 half;
  if (Is<eng::BoxCollider>(s, c)) {
    half = eng::Vec3(s.ValueOf(c, "_size").vec) * 0.5f;
  } else if (Is<eng::SphereCollider>(s, c)) {
    half = eng::Vec3(s.ValueOf(c, "_radius").number);
  } else if (Is<eng::CapsuleCollider>(s, c)) {
    // Along whichever axis it lies: a box round the capsule turned any way.
    half = eng::Vec3(std::max(s.ValueOf(c, "_radius").number, 0.5f * s.ValueOf(c, "_height").number));
  } else {
    // Another kind of component leaves out untouched.
    return false;
  }
  out = Around(s.WorldMatrix(c.object), eng::Vec3(s.ValueOf(c, "_center").vec), half, eng::Quat(1, 0, 0, 0));
  return true;
}

// A hair of overlap is a thing set flush against another's edge, not one standing in it.
constexpr float kTouch = 0.01f;

bool Overlap(const WorldBox& a, const WorldBox& b) {
  // A gap on a single axis separates the boxes. With a.max 5, a b.min of 4.995 still counts as
  // touching, while 4.9 overlaps on that axis.
  for (int i = 0; i < 3; ++i)
    if (a.max[i] <= b.min[i] + kTouch || b.max[i] <= a.min[i] + kTouch) return false;
  return true;
}

std::string Span(const WorldBox& b) {
  return "x " + Num(b.min.x) + " to " + Num(b.max.x) + ", z " + Num(b.min.z) + " to " + Num(b.max.z);
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace game::scene_reading
