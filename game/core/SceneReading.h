#pragma once
// Small questions every scene rule asks of a checked scene, and the one way they report.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/SceneRules.h"

namespace game::scene_reading {

// The checked scene's words, brought along so a rule file needs only this namespace.
using eng::CheckedComponent;
using eng::CheckedScene;
using eng::FieldValue;
using eng::SceneReport;

// The component's prototype is a T (or derives from one).
template <class T>
bool Is(const CheckedScene& s, const CheckedComponent& c) {
  return dynamic_cast<const T*>(s.Prototype(c)) != nullptr;
}

// The components on one object, in the order written.
std::vector<const CheckedComponent*> On(const CheckedScene& s, int object);

// The first component on the object that is a T, or null.
template <class T>
const CheckedComponent* FirstOn(const CheckedScene& s, int object) {
  for (const CheckedComponent* c : On(s, object))
    if (Is<T>(s, *c)) return c;
  return nullptr;
}

// The component a reference or action binding names, or null when it names none.
const CheckedComponent* ComponentAt(const CheckedScene& s, const FieldValue& v);

const eng::NodePlan& PlanOf(const CheckedScene& s, int object);

// The object and everything below it, the object first.
std::vector<int> Subtree(const CheckedScene& s, int object);

// It and every object above it start active: it is live from the scene's first frame.
bool ActiveFromLoad(const CheckedScene& s, int object);

// `object` is `ancestor` or below it.
bool Within(const CheckedScene& s, int object, int ancestor);

// The scene's place in build.json (0 the boot scene, then the levels), or nullopt for a
// scene the build never plays (a test's level, a designer's scratch copy).
std::optional<std::size_t> BuildIndexOf(const CheckedScene& s);

// The object carrying the main camera, or -1.
int MainCameraObject(const CheckedScene& s);

eng::Vec3 PositionOf(const CheckedScene& s, int object);

// The object's name as written, and the same in quotes for a message that names it alone.
const std::string& NameOf(const CheckedScene& s, int object);
std::string QuotedName(const CheckedScene& s, int object);

// A number as a message shows it: at most two decimals, no trailing zeros, never "-0".
std::string Num(float v);
// A point on the ground, as a message names it: "(x 1.5, z -3)".
std::string Ground(const eng::Vec3& p);
// A count with its noun: "1 part", "3 parts".
std::string Plural(std::size_t n, const char* one, const char* many);

// A box in the world, axis-aligned, as rules compare what stands where.
struct WorldBox {
  eng::Vec3 min{1e30f};
  eng::Vec3 max{-1e30f};
  void Add(const eng::Vec3& p);
};
// The world box around a local box (centre, half size, turned by `turn`) under `world`.
WorldBox Around(const eng::Mat4& world, const eng::Vec3& centre, const eng::Vec3& half, const eng::Quat& turn);
// Around a collider (box, sphere or capsule) where the data puts it; false for another kind.
bool ColliderBox(const CheckedScene& s, const CheckedComponent& c, WorldBox& out);
// They share more than a hair: boxes set flush against each other do not overlap.
bool Overlap(const WorldBox& a, const WorldBox& b);
// "x -8 to 8, z 196.5 to 203.5", as a message names a box seen from above.
std::string Span(const WorldBox& b);

// Reports a problem of a component, or of one of its fields or list items, as the engine's
// SceneReport::ErrorAt does: the rules' argument order, what before where.
void Tell(SceneReport& report, const CheckedScene& s, const CheckedComponent& c, const std::string& what,
          std::string_view field = {}, std::optional<std::size_t> item = std::nullopt);

}  // namespace game::scene_reading
