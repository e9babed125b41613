#pragma once
// Whether the run's things can touch each other at all, as scene rules (file and JSON path, on
// load and in --validate): a runner picks up and delivers only on stepping into a trigger, so
// a trigger it never enters, or never leaves, holds the run for ever.
#include <optional>

#include "engine/math/Math.h"

namespace eng {
class ComponentRegistry;
class CheckedScene;
class SceneReport;
struct CheckedComponent;
}  // namespace eng

namespace game::contact_rules {

// Adds this file's rules to the registry, each under its own name.
void AddTo(eng::ComponentRegistry& registry);

// A runner is person-sized. With a part's pickup no wider than kPickupMaxRadius either, a
// runner on its spawn point (kRunnerReach, 2 units, clear of the field grid) starts out of
// every part's reach; a wider one stands in several pickups, or in a base, and never steps out.
inline constexpr float kRunnerMaxRadius = 1.0f;
inline constexpr float kRunnerMaxHeight = 4.0f;
inline constexpr float kPickupMaxRadius = 1.0f;
// How far a part's pickup may sit off the part: it is where the part is seen.
inline constexpr float kPickupMaxOffset = 1.0f;
// A base's trigger, across: narrower than the runner's own stride it is easy to run past;
// wider than 6 units (twice the shipped pad) it covers so much of the field that a runner
// standing in it, who delivers only on stepping in, may never step out.
inline constexpr float kBaseMinWidth = 0.5f;
inline constexpr float kBaseMaxWidth = 6.0f;
// A car's trigger, across and along: a road vehicle. At 4 units, with waves a second apart on
// two lanes, the cars knock a runner over faster than it can cross.
inline constexpr float kCarMaxWidth = 3.0f;
// The heights a runner standing on the floor fills: a trigger must reach into them.
inline constexpr float kStandingLow = 0.1f;
inline constexpr float kStandingHigh = 1.5f;

// A collider's box in its file's frame (its object's placement applied), or nullopt for a
// component that is no collider of a known shape.
struct Box {
  eng::Vec3 lo, hi;
  eng::Vec3 size() const { return hi - lo; }
  eng::Vec3 centre() const { return 0.5f * (lo + hi); }
  // It reaches into the heights a standing runner fills.
  bool MeetsAStandingRunner() const { return lo.y < kStandingHigh && hi.y > kStandingLow; }
};
std::optional<Box> ColliderBox(const eng::CheckedScene& s, const eng::CheckedComponent& collider);

// Every base of a level that runs takes deliveries: on the bases' layer, with an enabled
// trigger on its own object, as wide as a pad, over its own spot and at a runner's height.
void BasesTakeDeliveries(const eng::CheckedScene& scene, eng::SceneReport& report);
// No pair of PhysicsSettings._ignoredLayerPairs lets a runner's layer pass through the parts'
// or the bases' layer.
void RunnersTouchPartsAndBases(const eng::CheckedScene& scene, eng::SceneReport& report);

}  // namespace game::contact_rules
