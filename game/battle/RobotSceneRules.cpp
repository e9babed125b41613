#include "game/battle/RobotSceneRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/SceneRules.h"
#include "engine/math/Curve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/RobotController.h"
#include "game/core/GameController.h"
#include "game/core/RobotPartKind.h"
#include "game/core/SceneReading.h"

namespace game::robot_rules {
namespace {

using namespace game::scene_reading;

constexpr std::size_t kJoints = 5;
// Same order as the joints RobotController indexes, with the head at 4; a change there must be
// repeated here.
const char* const kJointNames[kJoints] = {"arm0", "arm1", "leg0", "leg1", "head"};

// The pointers lead into the scene's own component list, so they are good only as long as that
// scene is.
std::vector<const CheckedComponent*> Robots(const CheckedScene& s) {
  std::vector<const CheckedComponent*> out;
  for (const CheckedComponent& c : s.components())
    if (Is<RobotController>(s, c)) out.push_back(&c);
  return out;
}

std::string Side(const CheckedScene& s, const CheckedComponent& robot) {
  return s.ValueOf(robot, "IsPlayer").boolean ? "the player's robot" : "the rival's robot";
}

// The battle shows `_battleObjects` at its start and the robots build themselves when they
// wake: both must wake then, as one player's and one rival's robot. A scene with robots is a
// level with a battle.
void BothRobotsWakeWithTheBattle(const CheckedScene& s, SceneReport& report) {
  const std::vector<const CheckedComponent*> robots = Robots(s);
  if (robots.empty()) return;  // a scene without a battle (a test's, the boot scene)
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
    const int battle = s.ValueOf(*gc, "_battleObjects").node;
    int players = 0, rivals = 0;
    for (const CheckedComponent* r : robots) {
      (s.ValueOf(*r, "IsPlayer").boolean ? players : rivals) += 1;
      if (battle < 0 || !Within(s, r->object, battle))
        Tell(report, s, *r,
             Side(s, *r) + " '" + NameOf(s, r->object) + "' is not under the GameController's _battleObjects" +
                 (battle < 0 ? " (which is empty)" : " '" + NameOf(s, battle) + "'") +
                 ": it must wake when the battle starts; move it there, inactive until then");
    }
    if (players != 1 || rivals != 1)
      Tell(report, s, *gc,
           "the battle needs exactly two robots, one with IsPlayer and one without; the scene holds " +
               std::to_string(players) + " player's and " + std::to_string(rivals) + " rival's",
           "_battleObjects");
    const std::vector<FieldValue> delayed = s.ValueOf(*gc, "_battleObjectsDelayed").list;
    for (std::size_t i = 0; i < delayed.size(); ++i) {
      if (delayed[i].node < 0) continue;
      for (const CheckedComponent* r : robots)
        if (Within(s, r->object, delayed[i].node) || Within(s, delayed[i].node, r->object))
          Tell(report, s, *gc,
               "'" + NameOf(s, delayed[i].node) + "' belongs to " + Side(s, *r) +
                   ": shown 4 s late it would miss the fight's start; keep robots out of _battleObjectsDelayed",
               "_battleObjectsDelayed", i);
    }
  }
}

void CheckPool(const CheckedScene& s, const CheckedComponent& robot, SceneReport& report) {
  const std::vector<FieldValue> pool = s.ValueOf(robot, "_parts").list;
  if (pool.empty())
    Tell(report, s, robot,
         "the rival's robot draws its five parts from _parts, which is empty: list the part templates", "_parts");
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const std::optional<CheckedScene> t = s.TemplatePlan(pool[i]);
    bool kind = false;
    if (t)
      for (const CheckedComponent* c : On(*t, 0)) kind = kind || Is<RobotPartKind>(*t, *c);
    if (!kind)
      Tell(report, s, robot,
           t ? "'" + t->file() + "' is no part: its root carries no HeadComponent, ArmComponent or LegComponent"
             : std::string("an empty entry: each is a part template"),
           "_parts", i);
  }
}

// How far a punch's arm curve swings at its end (1: the full 120 degrees). Less than this and the
// fist stops short of the rival in the hit window; more than twice round makes no punch.
constexpr float kLeastReach = 0.75f, kMostReach = 2.0f;

// Any size of number, short: 1e+30 rather than thirty-one digits.
std::string Short(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// What the robot's root body may be for the fists to land, measured with the shipped frame and
// parts: a heavier or stiffer body barely walks in, a wider one holds the rival's fist off its
// body, and a shorter one stands so low that the fists pass over it.
struct BodyBound {
  const char* type;
  const char* field;
  float least, most;
  const char* why;
};
constexpr BodyBound kBodyBounds[] = {
    {"RigidBody", "_mass", 0.5f, 20.0f, "the pushes that walk it in and knock it back are made for a mass of about 2"},
    {"RigidBody", "_drag", 0.0f, 15.0f, "more holds it still against its own push"},
    {"CapsuleCollider", "_radius", 0.5f, 0.9f, "a wider body keeps the rival's fist off it"},
    {"CapsuleCollider", "_height", 2.4f, 8.0f, "a shorter one stands so low that the fists pass over it"},
    {"SphereCollider", "_radius", 0.5f, 0.9f, "a wider body keeps the rival's fist off it"},
};

void BodyLetsTheFistsLand(const CheckedScene& s, const CheckedComponent& robot, SceneReport& report) {
  for (const CheckedComponent* c : On(s, robot.object)) {
    // A trigger holds nothing off: only the body and its solid collider meet the fists.
    if (!c->plan->enabled || (Is<eng::Collider>(s, *c) && s.ValueOf(*c, "_isTrigger").boolean)) continue;
    for (const BodyBound& b : kBodyBounds) {
      if (!s.Is(*c, b.type)) continue;
      const float value = s.ValueOf(*c, b.field).number;
      if (!(value >= b.least && value <= b.most))
        Tell(report, s, *c,
             "is " + Short(value) + " on " + Side(s, robot) + ": a fighting robot's is from " + Short(b.least) +
                 " to " + Short(b.most) + " (" + b.why + "), or no punch lands and the fight never ends",
             b.field);
    }
  }
}

// What one robot needs to build itself, stand on the floor and fight.
void EachRobotCanFight(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* r : Robots(s)) {
    const CheckedComponent& robot = *r;
    const std::vector<eng::Keyframe> keys = s.ValueOf(robot, "_armCurve").keys;
    if (keys.empty()) {
      Tell(report, s, robot, "has no keys: a punch swings the arm by this curve; give it keys from 0 to about 1",
           "_armCurve");
    } else if (std::any_of(keys.begin(), keys.end(),
                           [](const eng::Keyframe& k) { return !(std::abs(k.value) <= kMostReach); })) {
      Tell(report, s, robot,
           "has a key past " + Short(kMostReach) +
               " either way: the arm swings by the curve times 120 degrees, and more "
               "than two thirds of a turn each way is no punch; keep the keys from about 0 to 1",
           "_armCurve");
    } else if (const float reach = eng::Curve(keys).Evaluate(1.0f); !(reach >= kLeastReach && reach <= kMostReach)) {
      Tell(report, s, robot,
           "reaches " + Short(reach) +
               " at the swing's end (time 1), times 120 degrees: the fist meets the rival only "
               "late in the swing, so it must reach from " +
               Short(kLeastReach) + " to " + Short(kMostReach) +
               " there (the robots use 1), or no punch lands and the fight never ends",
           "_armCurve");
    }
    const std::vector<FieldValue> joints = s.ValueOf(robot, "_joints").list;
    if (joints.size() != kJoints)
      Tell(report, s, robot,
           "lists " + std::to_string(joints.size()) + " joints, a robot has 5: arm0, arm1, leg0, leg1, head",
           "_joints");
    for (std::size_t i = 0; i < joints.size() && i < kJoints; ++i) {
      const int j = joints[i].node;
      if (j < 0) {
        Tell(report, s, robot, std::string("an empty entry: joint ") + kJointNames[i] + " holds a part in the battle",
             "_joints", i);
      } else if (!s.ChildrenOf(j).empty()) {
        Tell(report, s, robot,
             "joint " + std::string(kJointNames[i]) + " '" + NameOf(s, j) +
                 "' has children: the robot's part becomes its first child, so it starts empty",
             "_joints", i);
      } else if (std::find_if(joints.begin(), joints.begin() + static_cast<std::ptrdiff_t>(i),
                              [j](const FieldValue& earlier) { return earlier.node == j; }) !=
                 joints.begin() + static_cast<std::ptrdiff_t>(i)) {
        Tell(report, s, robot,
             "joint " + std::string(kJointNames[i]) + " '" + NameOf(s, j) +
                 "' is listed twice: each joint holds one part, and a robot short of one cannot punch with it",
             "_joints", i);
      } else if (!Within(s, j, robot.object)) {
        Tell(report, s, robot,
             "joint " + std::string(kJointNames[i]) + " '" + NameOf(s, j) +
                 "' is not below the robot: its parts must move with it and know their robot",
             "_joints", i);
      }
    }
    bool body = false, collider = false;
    for (const CheckedComponent* c : On(s, robot.object)) {
      if (!c->plan->enabled) continue;
      body = body || Is<eng::RigidBody>(s, *c);
      collider = collider || (Is<eng::Collider>(s, *c) && !s.ValueOf(*c, "_isTrigger").boolean);
    }
    if (!body)
      Tell(report, s, robot,
           "the robot's root needs a RigidBody: it moves by pushes and its contacts land the punches");
    if (!collider)
      Tell(report, s, robot,
           "the robot's root needs a solid collider of its own: the parts take theirs with them when it falls apart, "
           "and without one the bare root would drop through the floor");
    BodyLetsTheFistsLand(s, robot, report);
    if (!s.ValueOf(robot, "IsPlayer").boolean) CheckPool(s, robot, report);
  }
}

// The robots stand on the ring, walk in and are thrown back by gravity and their own pushes
// (a robot's push is 20 at the most, its pull down 15): a pull the pushes cannot stand up to
// pins them, one sideways slides them off, and one of 1e30 throws them out of the world.
constexpr float kLeastGravity = 1.0f, kMostGravity = 50.0f, kMostSideways = 1.0f;

void GravityHoldsTheRobotsOnTheRing(const CheckedScene& s, SceneReport& report) {
  if (Robots(s).empty()) return;
  for (const CheckedComponent* c : s.ComponentsOf<eng::PhysicsSettings>()) {
    const eng::Vec3 g = s.ValueOf(*c, "_gravity").vec;
    if (!(g.y >= -kMostGravity && g.y <= -kLeastGravity) || !(std::abs(g.x) <= kMostSideways) ||
        !(std::abs(g.z) <= kMostSideways))
      Tell(report, s, *c,
           "is (" + Short(g.x) + ", " + Short(g.y) + ", " + Short(g.z) +
               "): the battle's robots need a pull down from " + Num(kLeastGravity) + " to " + Num(kMostGravity) +
               " (y from -" + Num(kMostGravity) + " to -" + Num(kLeastGravity) + ") and at most " + Num(kMostSideways) +
               " sideways (x, z), or they float, slide off or are pinned to the ring; earth's is [0, -9.81, 0]",
           "_gravity");
  }
}

// Where the fight can start, measured by playing the shipped level with the rival moved: the
// robots walk at each other along the ring's length (x) and square up only a little, so
// they stand on one line along it, each turned along it (either way round), over the
// floor. Set into the floor (its root under 0.5 above the top) a robot never rises; set
// half a unit off the line the fists pass by; off the floor it falls. Closer than two
// bodies' width they start inside each other, and from higher than kMostDrop they land
// wherever the bounce throws them.
constexpr float kLeastStand = 0.5f, kMostDrop = 20.0f, kMostOffLine = 0.4f, kLeastApart = 2.0f, kFloorInset = 0.5f;
constexpr float kMostTurnOff = 10.0f;  // degrees from the ring's length

// The top of the ring's solid box under `p` (inset from its edges), the highest below it.
std::optional<float> FloorUnder(const CheckedScene& s, int battle, const std::vector<const CheckedComponent*>& robots,
                                const eng::Vec3& p) {
  std::optional<float> top;
  for (int o : Subtree(s, battle)) {
    if (std::any_of(robots.begin(), robots.end(), [&](const CheckedComponent* r) { return Within(s, o, r->object); }))
      continue;
    for (const CheckedComponent* c : On(s, o)) {
      if (!c->plan->enabled || !Is<eng::BoxCollider>(s, *c) || s.ValueOf(*c, "_isTrigger").boolean) continue;
      WorldBox b;
      if (!ColliderBox(s, *c, b)) continue;
      if (p.x < b.min.x + kFloorInset || p.x > b.max.x - kFloorInset || p.z < b.min.z + kFloorInset ||
          p.z > b.max.z - kFloorInset || b.max.y > p.y)
        continue;
      if (!top || b.max.y > *top) top = b.max.y;
    }
  }
  return top;
}

void TheRobotsSquareUpOnTheRing(const CheckedScene& s, SceneReport& report) {
  const std::vector<const CheckedComponent*> robots = Robots(s);
  if (robots.size() != 2) return;  // BothRobotsWakeWithTheBattle says so
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
    const int battle = s.ValueOf(*gc, "_battleObjects").node;
    // A robot outside the battle is BothRobotsWakeWithTheBattle's to report.
    if (battle < 0 || !std::all_of(robots.begin(), robots.end(),
                                   [&](const CheckedComponent* r) { return Within(s, r->object, battle); }))
      continue;
    bool placed = true;
    for (const CheckedComponent* r : robots) {
      const eng::Mat4 m = s.WorldMatrix(r->object);
      const eng::Vec3 p(m[3]);
      const std::optional<float> top = FloorUnder(s, battle, robots, p);
      const std::string at = " (at x " + Num(p.x) + ", y " + Num(p.y) + ", z " + Num(p.z) + ")";
      if (!top) {
        Tell(report, s, *r,
             Side(s, *r) + at + " stands over no floor of the ring (a solid BoxCollider below the battle object, " +
                 Num(kFloorInset) + " in from its edges): place it over the ring's floor, or it falls at the start");
        placed = false;
      } else if (const float up = p.y - *top; !(up >= kLeastStand && up <= kMostDrop)) {
        Tell(report, s, *r,
             Side(s, *r) + at + " stands " + Num(up) + " above the ring's floor (top at y " + Num(*top) + "): from " +
                 Num(kLeastStand) + " to " + Num(kMostDrop) +
                 " (the robots stand at 2.03), or it sticks in the floor or lands where the bounce throws it");
        placed = false;
      }
      const eng::Vec3 along = glm::normalize(eng::Vec3(m[0]));
      const float turnOff = glm::degrees(std::acos(std::min(1.0f, std::abs(along.x))));
      if (!(turnOff <= kMostTurnOff)) {
        Tell(report, s, *r,
             Side(s, *r) + " is turned " + Num(turnOff) +
                 " degrees off the ring's length (x): it walks and punches "
                 "along it, so turn it about the upright by 0 or 180 degrees (at most " +
                 Num(kMostTurnOff) + " off), upright");
        placed = false;
      }
    }
    if (!placed) continue;
    const eng::Vec3 a(s.WorldMatrix(robots[0]->object)[3]), b(s.WorldMatrix(robots[1]->object)[3]);
    const float offLine = std::abs(a.z - b.z), apart = std::abs(a.x - b.x);
    if (!(offLine <= kMostOffLine))
      Tell(report, s, *robots[1],
           "the robots stand " + Num(offLine) + " apart across the ring (z " + Num(a.z) + " and " + Num(b.z) +
               "): they walk at each other along its length, so put them on one line (at most " + Num(kMostOffLine) +
               " apart in z), or their fists pass by");
    else if (!(apart >= kLeastApart))
      Tell(report, s, *robots[1],
           "the robots stand " + Num(apart) + " apart along the ring (x " + Num(a.x) + " and " + Num(b.x) +
               "): at least " + Num(kLeastApart) +
               ", or they start inside each other (the shipped ring puts them 6 "
               "apart)");
  }
}

}  // namespace

void AddTo(eng::ComponentRegistry& registry) {
  registry.AddSceneRule("BothRobotsWakeWithTheBattle", BothRobotsWakeWithTheBattle);
  registry.AddSceneRule("EachRobotCanFight", EachRobotCanFight);
  registry.AddSceneRule("GravityHoldsTheRobotsOnTheRing", GravityHoldsTheRobotsOnTheRing);
  registry.AddSceneRule("TheRobotsSquareUpOnTheRing", TheRobotsSquareUpOnTheRing);
}

}  // namespace game::robot_rules
