/*
 * Checks in the scene data that runners can physically meet what they must touch. One rule
 * measures each base's trigger through ColliderBox and compares it with the shared size and height
 * limits; the other gathers the layers of the level's runners and looks for collision pairs that
 * cut them off from parts or bases. Findings go to the report, and the scene data is only read.
 * ColliderBox also serves the runner and car template rules.
 */
#include "game/run/RunContactRules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameController.h"
#include "game/core/Layers.h"
#include "game/core/SceneReading.h"
#include "game/run/PartsCollector.h"
#include "game/run/PlayerController.h"

namespace game::contact_rules {
namespace {

using namespace game::scene_reading;

// The type test comes first, so _isTrigger is read only from a collider that is switched on.
bool IsEnabledTrigger(const CheckedScene& s, const CheckedComponent& c) {
  return Is<eng::Collider>(s, c) && c.plan->enabled && s.ValueOf(c, "_isTrigger").boolean;
}

std::string Size(const eng::Vec3& v) { return Num(v.x) + " x " + Num(v.y) + " x " + Num(v.z); }

// The runners a level plays, each with the layer its collider sits on and how a message names
// it: the templates of _objectsToSpawn, or in the tutorial the runner its scene holds.
struct Runner {
  int layer;
  std::string who;
};

// Controllers are read one by one and their runners pooled. A template's layer is that of its
// root, object 0; entries with no template are passed over, and a template listed twice appears
// twice.
std::vector<Runner> RunnersOf(const CheckedScene& s) {
  std::vector<Runner> out;
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
    if (s.ValueOf(*gc, "IsTutorial").boolean) {
      for (const CheckedComponent& c : s.components())
        if (Is<PlayerController>(s, c))
          out.push_back({PlanOf(s, c.object).layer, "the runner " + QuotedName(s, c.object)});
      continue;
    }
    for (const FieldValue& entry : s.ValueOf(*gc, "_objectsToSpawn").list)
      if (std::optional<CheckedScene> t = s.TemplatePlan(entry))
        out.push_back({PlanOf(*t, 0).layer, "the runner '" + t->file() + "'"});
  }
  return out;
}

}  // namespace

// Builds half extents in the collider's own space, then lets the object's world matrix place them,
// so position, rotation and scale count. The result is axis-aligned: a turned box gets the box
// that encloses it.
std::optional<Box> ColliderBox(const CheckedScene& s, const CheckedComponent& c) {
  const eng::Vec3 centre(s.ValueOf(c, "_center").vec);
  eng::Vec3 half;
  if (Is<eng::BoxCollider>(s, c)) {
    half = 0.5f * eng::Vec3(s.ValueOf(c, "_size").vec);
  } else if (Is<eng::SphereCollider>(s, c)) {
    half = eng::Vec3(s.ValueOf(c, "_radius").number);
  } else if (Is<eng::CapsuleCollider>(s, c)) {
    const float r = s.ValueOf(c, "_radius").number;
    half = eng::Vec3(r);
    // The clamp keeps the index inside the vector's three axes whatever the data holds.
    const int axis = std::clamp(s.ValueOf(c, "_direction").integer, 0, 2);  // X, Y, Z
    // A capsule is never shorter than its own ball: height 1 with radius 0.8 gives a half extent
    // of 0.8, not 0.5, while height 2 with radius 0.5 gives 1.
    half[axis] = std::max(0.5f * s.ValueOf(c, "_height").number, r);
  } else {
    return std::nullopt;
  }
  const WorldBox b = Around(s.WorldMatrix(c.object), centre, half, eng::Quat(1, 0, 0, 0));
  return Box{b.min, b.max};
}

void BasesTakeDeliveries(const CheckedScene& s, SceneReport& report) {
  if (s.ComponentsOf<GameController>().empty()) return;  // no run is played here
  for (const CheckedComponent* base : s.ComponentsOf<PartsCollector>()) {
    const int object = base->object;
    const std::string team = "the base of team " + std::to_string(s.ValueOf(*base, "_teamIndex").integer);
    // A wrong layer does not end the check, so a base on the wrong layer and without a trigger
    // gets both messages in one pass.
    if (const int layer = PlanOf(s, object).layer; layer != layers::kBases)
      Tell(report, s, *base,
           team + " is on layer " + std::to_string(layer) + ": runners deliver only into a trigger on layer " +
               std::to_string(layers::kBases) + "; set \"layer\": " + std::to_string(layers::kBases) +
               " on its object");
    // Only the first enabled trigger on the base's own object is measured; colliders on its
    // children are not looked at.
    const CheckedComponent* trigger = nullptr;
    for (const CheckedComponent* c : On(s, object))
      if (!trigger && IsEnabledTrigger(s, *c)) trigger = c;
    if (!trigger) {
      Tell(report, s, *base,
           team +
               " has no enabled trigger collider on its object (\"_isTrigger\": true): a runner delivers by "
               "stepping into it, so no part could ever be delivered here");
      continue;
    }
    const std::optional<Box> box = ColliderBox(s, *trigger);
    if (!box) continue;
    const eng::Vec3 size = box->size();
    const eng::Vec3 at = PositionOf(s, object);
    // The narrow side is held to the minimum and the wide side to the maximum: 3 x 3 passes, 0.4 x
    // 3 and 3 x 7 do not. The position is compared only once the width fits, while the height
    // below is checked either way.
    if (std::min(size.x, size.z) < kBaseMinWidth || std::max(size.x, size.z) > kBaseMaxWidth)
      Tell(report, s, *trigger,
           "the trigger of " + team + " is " + Size(size) + " units: a base's trigger is from " + Num(kBaseMinWidth) +
               " to " + Num(kBaseMaxWidth) +
               " units across (x and z), or a runner that stands in it, and delivers only on stepping in, may "
               "never step out; size it to the pad");
    else if (at.x < box->lo.x || at.x > box->hi.x || at.z < box->lo.z || at.z > box->hi.z)
      Tell(report, s, *trigger,
           "the trigger of " + team + " lies off the base's own spot " + Ground(at) +
               ", where its runner comes to deliver; centre it on the base");
    if (!box->MeetsAStandingRunner())
      Tell(report, s, *trigger,
           "the trigger of " + team + " spans heights " + Num(box->lo.y) + " to " + Num(box->hi.y) +
               ": a runner on the floor fills " + Num(kStandingLow) + " to " + Num(kStandingHigh) +
               " and would never enter it; bring its _center and _size down to the floor");
  }
}

void RunnersTouchPartsAndBases(const CheckedScene& s, SceneReport& report) {
  // With no runners there is no layer to protect, so the physics settings are not read.
  const std::vector<Runner> runners = RunnersOf(s);
  if (runners.empty()) return;
  struct Needed {
    int layer;
    const char* what;
    const char* lost;
  };
  const Needed needed[] = {{layers::kParts, "the parts", "no part could ever be picked up"},
                           {layers::kBases, "the bases", "no part could ever be delivered"}};
  for (const CheckedComponent* physics : s.ComponentsOf<eng::PhysicsSettings>()) {
    const std::vector<FieldValue> pairs = s.ValueOf(*physics, "_ignoredLayerPairs").list;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      // The pair is stored as floats in a vector; rounding gives back whole layer numbers before
      // they are compared.
      const int a = static_cast<int>(std::lround(pairs[k].vec.x));
      const int b = static_cast<int>(std::lround(pairs[k].vec.y));
      bool told = false;  // one message a pair, for the first runner and layer it cuts off
      // A pair is matched in both orders, as [a, b] and [b, a] name the same two layers. Three
      // runners sharing one layer still give one message for a pair, not three.
      for (const Runner& r : runners)
        for (const Needed& n : needed)
          if (!told && ((a == r.layer && b == n.layer) || (a == n.layer && b == r.layer))) {
            told = true;
            Tell(report, s, *physics,
                 "[" + std::to_string(a) + ", " + std::to_string(b) + "] lets " + r.who + " (layer " +
                     std::to_string(r.layer) + ") pass through " + n.what + " (layer " + std::to_string(n.layer) +
                     "): " + n.lost + "; remove the pair",
                 "_ignoredLayerPairs", k);
          }
    }
  }
}

void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("BasesTakeDeliveries", BasesTakeDeliveries);
  r.AddSceneRule("RunnersTouchPartsAndBases", RunnersTouchPartsAndBases);
}

}  // namespace game::contact_rules
