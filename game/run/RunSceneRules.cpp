/*
 * Checks a level's data, the templates it names and finally the built level, so that a run can be
 * started, played and ended. Most rules start from a Roster, which reads each GameController's
 * runner list once and counts its rivals; that count then sets how many spawn points, bases and
 * profiles are needed. Template rules open the files a spawner or controller names and report in
 * those files. The rule on the built level asks the navmesh for paths, and AddTo registers them
 * all.
 */
#include "game/run/RunSceneRules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/data/TextResource.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/GameController.h"
#include "game/core/Layers.h"
#include "game/core/ProfileController.h"
#include "game/core/RobotPartKind.h"
#include "game/core/SceneReading.h"
#include "game/run/CarComponent.h"
#include "game/run/CarSpawner.h"
#include "game/run/EnemyComponent.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PartsSpawner.h"
#include "game/run/PlayerController.h"
#include "game/run/RunContactRules.h"
#include "game/run/RunnerRig.h"

namespace game::run_rules {
namespace {

using namespace game::scene_reading;

// ---- reading the checked data

bool IsTrigger(const CheckedScene& s, const CheckedComponent& c) { return s.ValueOf(c, "_isTrigger").boolean; }

// The runners a level creates: the entries of _objectsToSpawn and how many are rivals.
struct Roster {
  // Points into the checked scene, which must outlive the roster.
  const CheckedComponent* controller = nullptr;
  bool tutorial = false;
  // Empty entries are kept, so an index here is also the index in _objectsToSpawn that a message
  // points to.
  std::vector<FieldValue> runners;
  int rivals = 0;  // a tutorial creates none
};

// Object 0 is a template's root; a component further down does not count.
template <class T>
bool RootCarries(const CheckedScene& t) {
  return FirstOn<T>(t, 0) != nullptr;
}

// Rivals are counted by what an entry carries, not by its place: a player followed by two rivals
// gives 2, and an empty entry or a template without an EnemyComponent adds nothing. A tutorial
// returns before the count.
Roster RosterOf(const CheckedScene& s, const CheckedComponent& gc) {
  Roster r;
  r.controller = &gc;
  r.tutorial = s.ValueOf(gc, "IsTutorial").boolean;
  r.runners = s.ValueOf(gc, "_objectsToSpawn").list;
  if (r.tutorial) return r;
  for (const FieldValue& entry : r.runners)
    if (std::optional<CheckedScene> t = s.TemplatePlan(entry); t && RootCarries<EnemyComponent>(*t)) ++r.rivals;
  return r;
}

std::vector<Roster> Rosters(const CheckedScene& s) {
  std::vector<Roster> out;
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) out.push_back(RosterOf(s, *gc));
  return out;
}

// The most rivals any of the scene's controllers creates.
int RivalsOf(const CheckedScene& s) {
  // The largest count, not the sum: controllers with one and two rivals give 2. With no controller
  // the result is 0.
  int most = 0;
  for (const Roster& r : Rosters(s)) most = std::max(most, r.rivals);
  return most;
}

}  // namespace

// ---- the runners and their teams

void RunnersArePlayerThenRivals(const CheckedScene& s, SceneReport& report) {
  // The order carries meaning: entry 0 has to be the player's and each later entry a rival's. An
  // entry gets at most one message, so a later one that carries both components is told only that
  // it is a second player.
  for (const Roster& r : Rosters(s)) {
    if (r.tutorial) continue;  // the tutorial plays the runner its scene holds
    const CheckedComponent& gc = *r.controller;
    if (r.runners.empty())
      Tell(report, s, gc,
           "holds no runners: put the player's runner template (PlayerController on its root) first, then one "
           "or two rivals (EnemyComponent on their roots)",
           "_objectsToSpawn");
    for (std::size_t i = 0; i < r.runners.size(); ++i) {
      // Binds the entry's index, so each message points at the item in the list and not at the
      // list as a whole.
      auto error = [&](const std::string& what) { Tell(report, s, gc, what, "_objectsToSpawn", i); };
      std::optional<CheckedScene> t = s.TemplatePlan(r.runners[i]);
      if (!t) {
        error("an empty entry: each entry is a runner template the level creates");
        // Nothing further can be asked of an entry without a template; the root checks below
        // dereference it.
        continue;
      }
      const bool player = RootCarries<PlayerController>(*t);
      const bool rival = RootCarries<EnemyComponent>(*t);
      if (i == 0 && !player)
        error("the first runner is the player's: '" + t->file() +
              "' has no PlayerController on its root; put the player's runner template first, the rivals after it");
      else if (i > 0 && player)
        error("a second player's runner: '" + t->file() +
              "' carries a PlayerController; only the first entry is the player's, the others are rivals");
      else if (i > 0 && !rival)
        error("'" + t->file() + "' has no EnemyComponent on its root: every runner after the player's is a rival");
    }
    // Three rivals that fill their quotas of 5, 4 and 3 keep 12 of the 14 field parts, which
    // leaves 2 for a player's base that needs 5.
    if (r.rivals > kMaxRivals)
      Tell(report, s, gc,
           "at most " + std::to_string(kMaxRivals) + " rivals, found " + std::to_string(r.rivals) +
               ": rival bases keep their parts, and with quotas of 5, 4 and 3 beside the player's 5 the 14 field "
               "parts can end up where the run never ends; remove a rival",
           "_objectsToSpawn");
  }
}

// Team numbers tie the lists together: spawn point k belongs to team k, and so does the base whose
// _teamIndex is k. Tutorials are checked too; with no rivals counted they need exactly one spawn
// point and one base, both of team 0.
void EachTeamHasASpawnPointAndOneBase(const CheckedScene& s, SceneReport& report) {
  for (const Roster& r : Rosters(s)) {
    const CheckedComponent& gc = *r.controller;
    const std::vector<FieldValue> spawns = s.ValueOf(gc, "EnemySpawnPoints").list;
    // One more than the rivals, for the player: two rivals make three teams, 0 to 2. A runner
    // entry that is not a rival adds no team.
    const std::size_t teams = static_cast<std::size_t>(r.rivals) + 1;
    if (spawns.size() != teams)
      Tell(report, s, gc,
           "holds " + Plural(spawns.size(), "spawn point", "spawn points") + ", the level needs exactly " +
               std::to_string(teams) + ": the player's, then one for each rival (" +
               Plural(static_cast<std::size_t>(r.rivals), "rival", "rivals") + ")",
           "EnemySpawnPoints");
    for (std::size_t k = 0; k < spawns.size(); ++k)
      if (spawns[k].node < 0)
        Tell(report, s, gc, "an empty entry: team " + std::to_string(k) + " starts here", "EnemySpawnPoints", k);

    // One bucket per team, filled in scene order, so the first base found is the one that later
    // ones are told to give way to.
    std::vector<std::vector<const CheckedComponent*>> bases(teams);
    for (const CheckedComponent* base : s.ComponentsOf<PartsCollector>()) {
      const int team = s.ValueOf(*base, "_teamIndex").integer;
      // The range test guards the index: with two teams a base of team 5 has no bucket and is
      // passed over.
      if (team >= 0 && static_cast<std::size_t>(team) < teams) bases[static_cast<std::size_t>(team)].push_back(base);
    }
    for (std::size_t team = 0; team < teams; ++team) {
      if (bases[team].empty())
        Tell(report, s, gc,
             "no base for team " + std::to_string(team) +
                 (team == 0 ? " (the player's)" : " (rival " + std::to_string(team) + ")") +
                 ": add a PartsCollector with _teamIndex " + std::to_string(team));
      // Starts at 1, so three bases on one team give two messages, each on a surplus base and each
      // pointing back to the first.
      for (std::size_t extra = 1; extra < bases[team].size(); ++extra)
        Tell(report, s, *bases[team][extra],
             "a second base for team " + std::to_string(team) + " (the first is at " + s.PointerOf(*bases[team][0]) +
                 "): each team has exactly one; give this one another team or remove it",
             "_teamIndex");
    }
  }
}

// Measures each spawn point against the very positions PartsSpawner fills on start, by calling the
// same FieldPositions with the _positionScale from the data. A change to the grid is therefore
// followed here without a second copy of its numbers.
void FieldGridKeepsClearOfSpawnPoints(const CheckedScene& s, SceneReport& report) {
  for (const Roster& r : Rosters(s)) {
    if (r.tutorial) continue;  // no field is laid out
    const CheckedComponent& gc = *r.controller;
    const std::vector<FieldValue> spawns = s.ValueOf(gc, "EnemySpawnPoints").list;
    for (const CheckedComponent* spawner : s.ComponentsOf<PartsSpawner>()) {
      const eng::Vec4 scale = s.ValueOf(*spawner, "_positionScale").vec;
      const auto grid = PartsSpawner::FieldPositions(eng::Vec2(scale.x, scale.y));
      for (std::size_t k = 0; k < spawns.size(); ++k) {
        // An empty entry has no object to take a position from; the rule on spawn points and bases
        // tells of it.
        if (spawns[k].node < 0) continue;
        const eng::Vec3 at = PositionOf(s, spawns[k].node);
        std::size_t nearest = 0;
        // Larger than a distance on the field, so the first part measured replaces it.
        float best = 1e30f;
        for (std::size_t i = 0; i < grid.size(); ++i) {
          // Distance over the ground, heights left out. With a scale of [1, 1] a spawn point at x
          // 0, z -4 is about 1.41 from the parts at x -1 and x 1, z -3. The strict comparison
          // below keeps the first of the two, index 11, which the message calls field part 12.
          const float d = std::hypot(grid[i].x - at.x, grid[i].z - at.z);
          if (d < best) {
            best = d;
            nearest = i;
          }
        }
        if (best < kRunnerReach)
          Tell(report, s, gc,
               "spawn point '" + NameOf(s, spawns[k].node) + "' at " + Ground(at) + " is " + Num(best) +
                   " units from field part " + std::to_string(nearest + 1) + " at " + Ground(grid[nearest]) +
                   " (PartsSpawner _positionScale [" + Num(scale.x) + ", " + Num(scale.y) +
                   "]): the runner starting there would touch it at once; keep spawn points " + Num(kRunnerReach) +
                   " units or more from the field grid",
               "EnemySpawnPoints", k);
      }
    }
  }
}

// A lane's direction is where its spawn point faces. Both ways along x are allowed, and the angle
// is measured in three dimensions, so a lane that tilts up or down counts as off the axis too.
void CarLanesRunAlongX(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* cars : s.ComponentsOf<CarSpawner>()) {
    const std::vector<FieldValue> lanes = s.ValueOf(*cars, "_spawnPoints").list;
    for (std::size_t k = 0; k < lanes.size(); ++k) {
      if (lanes[k].node < 0) continue;  // skipped by the waves
      // The 3 x 3 part drops the position and keeps rotation and scale; dividing by the length
      // below takes the scale out again.
      const eng::Vec3 ahead = glm::mat3(s.WorldMatrix(lanes[k].node)) * eng::kForward;
      const float length = glm::length(ahead);
      // The absolute value makes +x and -x both 0 degrees; a heading of (1, 0, 1) gives 45. The
      // min keeps rounding from pushing the ratio over 1, where acos has no result. A direction
      // with almost no length cannot be divided by and counts as 90, fully off.
      const float off = length < 1e-6f ? 90.0f : glm::degrees(std::acos(std::min(1.0f, std::abs(ahead.x) / length)));
      if (off > kLaneTolerance)
        Tell(report, s, *cars,
             "car lane '" + NameOf(s, lanes[k].node) + "' heads " + Num(off) +
                 " degrees off the x axis: a car throws runners along z, so one driving along z hits the same "
                 "runner again and again; turn the spawn point to face +x or -x (rotation [0, 90, 0] or [0, -90, 0])",
             "_spawnPoints", k);
    }
  }
}

// ---- templates

namespace {

// The templates a template field of every T names, each once.
template <class T>
std::vector<CheckedScene> TemplatesOf(const CheckedScene& s, const char* field) {
  std::vector<CheckedScene> out;
  // Keyed by file, so two spawners that name the same template have it checked and reported once.
  // The set lives for one call: a file named by both _head and _arm is still checked once for each
  // role.
  std::set<std::string> seen;
  for (const CheckedComponent* c : s.ComponentsOf<T>())
    if (std::optional<CheckedScene> t = s.TemplatePlan(s.ValueOf(*c, field)); t && seen.insert(t->file()).second)
      out.push_back(*t);
  return out;
}

bool IsCollider(const CheckedScene& s, const CheckedComponent& c) { return Is<eng::Collider>(s, c); }

// Ties a PartsSpawner field to the component its template must carry: the field's name to look it
// up, the component's name for messages and a test for the type itself.
struct PartKind {
  const char* field;
  const char* kind;
  bool (*is)(const CheckedScene&, const CheckedComponent&);
};
// A further part kind needs a row here to have its template checked; the loop over this table is
// the only caller of the part check.
constexpr PartKind kPartKinds[] = {
    {"_head", "HeadComponent", &Is<HeadComponent>},
    {"_arm", "ArmComponent", &Is<ArmComponent>},
    {"_leg", "LegComponent", &Is<LegComponent>},
};

bool IsKind(const CheckedScene& s, const CheckedComponent& c) { return Is<RobotPartKind>(s, c); }

// Goes through one part template and tells of each problem it meets instead of stopping at the
// first. Only a root with too few children ends it early, since the checks after that rely on the
// order of the children.
void CheckPartTemplate(const CheckedScene& t, const PartKind& kind, SceneReport& report) {
  const std::string role = " (the PartsSpawner's " + std::string(kind.field) + ")";
  auto error = [&](const std::string& at, const std::string& what) { report.ErrorIn(t.file(), at, what + role); };
  const std::string root = t.PointerOf(0);

  if (!FirstOn<PartComponent>(t, 0)) error(root, "a part needs a PartComponent on its root");
  // Counts the right kind only. An arm template that carries a HeadComponent and no ArmComponent
  // gets two messages: one on the wrong component and one on the root for the kind it lacks.
  int kinds = 0;
  for (const CheckedComponent* c : On(t, 0)) {
    if (!IsKind(t, *c)) continue;
    if (!kind.is(t, *c))
      error(t.PointerOf(*c),
            c->type() + " on a part that must be " + kind.kind + ": the board and the robot tell parts apart by it");
    else if (++kinds > 1)
      error(t.PointerOf(*c), std::string("a second ") + kind.kind + ": a part has one kind component");
  }
  if (kinds == 0) error(root, std::string("a part needs its kind component on its root: ") + kind.kind);

  // Both are gathered in one pass over the root's components. A sphere counts as the pickup only
  // if it is an enabled trigger, while a capsule counts whether it is on or off.
  bool trigger = false, capsule = false;
  for (const CheckedComponent* c : On(t, 0)) {
    // Later trigger spheres are not measured; the first enabled one stands for the pickup.
    if (Is<eng::SphereCollider>(t, *c) && IsTrigger(t, *c) && c->plan->enabled && !trigger) {
      trigger = true;
      const float radius = t.ValueOf(*c, "_radius").number;
      const eng::Vec3 centre(t.ValueOf(*c, "_center").vec);
      // The largest offset along one axis, not the straight distance: a centre of (0.8, 0.8, 0)
      // counts as 0.8 and passes the limit of 1, though it lies about 1.13 away.
      const float off = std::max({std::abs(centre.x), std::abs(centre.y), std::abs(centre.z)});
      if (radius > contact_rules::kPickupMaxRadius || off > contact_rules::kPickupMaxOffset)
        error(t.PointerOf(*c),
              "the pickup reaches " + Num(radius) + " units round a point " + Num(off) +
                  " off the part: it is at most " + Num(contact_rules::kPickupMaxRadius) + " round a point at most " +
                  Num(contact_rules::kPickupMaxOffset) +
                  " off, or a runner stands in it from its spawn point on, or never meets it, and a part is "
                  "picked up only on stepping in; shrink its _radius or bring its _center in");
    }
    if (!Is<eng::CapsuleCollider>(t, *c)) continue;
    // Set before the enabled test, so a capsule that is wrongly switched on gets that one message
    // and is not also reported as absent.
    capsule = true;
    if (c->plan->enabled)
      error(t.PointerOf(*c),
            "the solid CapsuleCollider must start switched off (\"enabled\": false): on the field it "
            "would stop runners, and the battle switches it on");
  }
  if (!trigger)
    error(root,
          "a part needs a trigger SphereCollider on its root (\"_isTrigger\": true): runners pick it up by running "
          "into it");
  // Only the root's layer is read, as the pickup trigger is required on that same object.
  if (const int layer = t.objects()[0].plan->layer; layer != layers::kParts)
    error(root, "the root is on layer " + std::to_string(layer) +
                    ": runners and the board's pick ray find parts on layer " + std::to_string(layers::kParts) +
                    "; set \"layer\": " + std::to_string(layers::kParts));
  if (!capsule)
    error(root,
          "a part needs a CapsuleCollider on its root, switched off (\"enabled\": false) until the battle, which "
          "fights with it");
  if (FirstOn<eng::ParticleEffect>(t, 0))
    error(root,
          "the highlight ParticleEffect belongs on the last child, not the root: the battle hides the object that "
          "holds it");

  // The order of the children is the contract: all but the last are variants and the last is the
  // highlight. With three children, 0 and 1 are variants and 2 is the glow.
  const std::vector<int>& children = t.ChildrenOf(0);
  if (children.size() < 2) {
    error(root, "a part needs its mesh variants as children, then the highlight effect as the last child; it has " +
                    Plural(children.size(), "child", "children"));
    // Without at least two children there is no variant and highlight to tell apart, and back()
    // below must not be called on an empty list.
    return;
  }
  // Stops one short of the end to leave the highlight out, which must be shown where the variants
  // must be hidden.
  for (std::size_t i = 0; i + 1 < children.size(); ++i) {
    const int v = children[i];
    if (t.objects()[static_cast<std::size_t>(v)].plan->active)
      error(t.PointerOf(v),
            "variant " + std::to_string(i) + " must start hidden (\"active\": false): the part shows the one it picks");
    // The mesh may sit on the variant or anywhere below it, so a variant can be an empty object
    // that groups its model.
    bool mesh = false;
    for (int o : Subtree(t, v))
      for (const CheckedComponent* c : On(t, o)) mesh = mesh || Is<eng::MeshRenderer>(t, *c);
    if (!mesh)
      error(t.PointerOf(v),
            "variant " + std::to_string(i) + " holds no MeshRenderer: each variant is a model of its own");
  }
  // Tested in two steps: a last child without the effect is told only that, and its shown state
  // matters once the effect is there.
  const int last = children.back();
  if (!FirstOn<eng::ParticleEffect>(t, last))
    error(t.PointerOf(last),
          "the last child is the highlight, never a variant: put the part's glow ParticleEffect on it");
  else if (!t.objects()[static_cast<std::size_t>(last)].plan->active)
    error(t.PointerOf(last),
          "the highlight (the last child) must stay shown: the part looks for its glow among its shown objects");
}

}  // namespace

void PartTemplatesFitTheRunAndTheBattle(const CheckedScene& s, SceneReport& report) {
  for (const PartKind& kind : kPartKinds)
    for (const CheckedScene& t : TemplatesOf<PartsSpawner>(s, kind.field)) CheckPartTemplate(t, kind, report);
}

namespace {

// Where a runner's problems are told: in its template's own file, or in the scene that holds it
// (the tutorial's).
struct RunnerReport {
  // Holds references only, so it must not outlive the scene, template plan and report it is made
  // from; it is built for a single CheckRunner call.
  const CheckedScene& s;
  SceneReport& report;
  // Chooses the file a message lands in. Templates go through ErrorIn with their own file name and
  // a note of where they are used; a runner in the scene is reported in the scene itself.
  bool inTemplate;
  void At(int object, const std::string& what) const {
    if (inTemplate)
      report.ErrorIn(s.file(), s.PointerOf(object), what + " (a runner in _objectsToSpawn)");
    else
      report.Error(s.PointerOf(object), what);
  }
  // With a field the message points at that field, without one at the component as a whole.
  void At(const CheckedComponent& c, const std::string& what, std::string_view field = {}) const {
    if (!inTemplate) return Tell(report, s, c, what, field);
    report.ErrorIn(s.file(), field.empty() ? s.PointerOf(c) : s.FieldPointer(c, field),
                   what + " (a runner in _objectsToSpawn)");
  }
};

// The search includes the root itself and returns null when nothing in the subtree carries the
// component.
template <class T>
const CheckedComponent* FirstBelow(const CheckedScene& s, int root) {
  for (int o : Subtree(s, root))
    if (const CheckedComponent* c = FirstOn<T>(s, o)) return c;
  return nullptr;
}

// Checks one runner, whose root is object 0 in a template or the PlayerController's object in a
// tutorial scene. The groups are independent, so a runner without a RigidBody is still checked for
// its collider, agent, hand and animator.
void CheckRunner(const RunnerReport& r, int root) {
  const CheckedScene& t = r.s;
  const CheckedComponent* body = FirstOn<eng::RigidBody>(t, root);
  // A body that is switched off is treated like one that is absent; its _kinematic flag is read
  // only when it is on.
  if (!body || !body->plan->enabled)
    r.At(root,
         "a runner needs a RigidBody on its root, kinematic (\"_kinematic\": true): its contacts and trigger "
         "entries come through it");
  else if (!t.ValueOf(*body, "_kinematic").boolean)
    r.At(*body,
         "a runner's RigidBody must be kinematic (\"_kinematic\": true): the runner moves on the navmesh, not by "
         "physics");
  // The first enabled collider that is not a trigger stands for the runner's body; a trigger
  // beside it does not count.
  const CheckedComponent* solid = nullptr;
  for (const CheckedComponent* c : On(t, root))
    if (!solid && IsCollider(t, *c) && c->plan->enabled && !IsTrigger(t, *c)) solid = c;
  if (!solid)
    r.At(root,
         "a runner needs a solid collider on its root (not a trigger): runners knock each other down when they "
         "touch");
  else if (const std::optional<contact_rules::Box> box = contact_rules::ColliderBox(t, *solid)) {
    // Measured with the object's placement applied, so a scaled-up root makes the runner wider. A
    // capsule of radius 0.5 and height 2 at scale 1 is 1 across and 2 tall, and passes; radius 1.2
    // is 2.4 across, over the limit of 2. Size, height and position form one chain, so a collider
    // gets the first message that applies.
    const eng::Vec3 size = box->size();
    const float across = std::max(size.x, size.z);
    if (across > 2.0f * contact_rules::kRunnerMaxRadius || size.y > contact_rules::kRunnerMaxHeight)
      r.At(*solid, "a runner's collider is " + Num(across) + " units across and " + Num(size.y) +
                       " tall: a runner is at most " + Num(2.0f * contact_rules::kRunnerMaxRadius) +
                       " across (a _radius of " + Num(contact_rules::kRunnerMaxRadius) + ") and " +
                       Num(contact_rules::kRunnerMaxHeight) +
                       " tall, or it stands in several part pickups or a base at once and never steps out of them; "
                       "shrink its _radius or _height");
    else if (!box->MeetsAStandingRunner())
      r.At(*solid, "a runner's collider spans heights " + Num(box->lo.y) + " to " + Num(box->hi.y) +
                       ": it must stand on the floor, where parts and bases are met; bring its _center down");
    else if (const eng::Vec3 at = PositionOf(t, root);
             at.x < box->lo.x || at.x > box->hi.x || at.z < box->lo.z || at.z > box->hi.z)
      r.At(*solid, "a runner's collider lies beside the runner, off its feet at " + Ground(at) +
                       ": runners steer their feet onto parts and bases, which the collider would then miss; "
                       "centre its _center on the runner (x and z 0)");
  }
  // Colliders below the root are refused whether they are enabled or not, and triggers as well,
  // each with a message of its own.
  for (int o : Subtree(t, root))
    if (o != root)
      for (const CheckedComponent* c : On(t, o))
        if (IsCollider(t, *c))
          r.At(*c, "a " + c->type() +
                       " below the runner's root: a knock finds the runner on the object "
                       "its collider sits on, which here is not the runner; put the collider on the root");
  // Looked for on the root alone, unlike the hand and the animator below, which may come with a
  // model further down.
  if (!FirstOn<eng::NavAgent>(t, root))
    r.At(root, "a runner needs a NavAgent on its root: it runs on the navmesh through it");
  // The model brings these; a runner without it cannot hold a part, nor be animated.
  if (!FirstBelow<PartContainerComponent>(t, root))
    r.At(root,
         "a runner needs a PartContainerComponent on it or below it (the model's hand brings one): without it "
         "the runner can pick nothing up");
  if (!FirstBelow<eng::Animator>(t, root))
    r.At(root, "a runner needs an Animator on it or below it (its model, e.g. templates/runner_model.json)");
}

}  // namespace

void RunnerTemplatesTakeKnocks(const CheckedScene& s, SceneReport& report) {
  // Shared by all controllers: a rival template listed twice, or used by two controllers, is
  // checked once.
  std::set<std::string> seen;
  for (const Roster& r : Rosters(s)) {
    if (r.tutorial) {
      // The tutorial plays the runner its scene holds.
      for (const CheckedComponent& c : s.components())
        if (Is<PlayerController>(s, c)) CheckRunner({s, report, false}, c.object);
      // A tutorial's own _objectsToSpawn is not looked at, in line with the rule on runner order.
      continue;
    }
    for (const FieldValue& entry : r.runners) {
      std::optional<CheckedScene> plan = s.TemplatePlan(entry);
      // Empty entries are passed over here because the rule on runner order already tells of them.
      if (!plan || !seen.insert(plan->file()).second) continue;
      CheckRunner({*plan, report, true}, 0);
    }
  }
}

// The root does all the work of a car, so the component and the trigger are required there, and
// what lies below must be model only. A template shared by several CarSpawners is checked once.
void CarTemplateIsATriggerOverModels(const CheckedScene& s, SceneReport& report) {
  for (const CheckedScene& t : TemplatesOf<CarSpawner>(s, "_carPrefab")) {
    const std::string root = t.PointerOf(0);
    auto error = [&](const std::string& at, const std::string& what) {
      report.ErrorIn(t.file(), at, what + " (the CarSpawner's _carPrefab)");
    };
    if (!FirstOn<CarComponent>(t, 0))
      error(root, "a car needs a CarComponent on its root: it drives the car and knocks runners over");
    // Null until the first enabled trigger on the root is found; size and height are judged on
    // that one alone.
    const CheckedComponent* trigger = nullptr;
    for (const CheckedComponent* c : On(t, 0))
      if (!trigger && IsCollider(t, *c) && c->plan->enabled && IsTrigger(t, *c)) trigger = c;
    if (!trigger)
      error(root, "a car needs a trigger collider on its root (\"_isTrigger\": true): runners are hit by entering it");
    else if (const std::optional<contact_rules::Box> box = contact_rules::ColliderBox(t, *trigger)) {
      const eng::Vec3 size = box->size();
      // Both sides share one limit of 3 units: 2 x 3 passes, 2 x 4 does not. The height is judged
      // only when the size fits; a trigger spanning 1.6 to 2.5 would pass over a runner, whose
      // height range ends at 1.5.
      if (std::max(size.x, size.z) > contact_rules::kCarMaxWidth)
        error(t.PointerOf(*trigger), "the car's trigger is " + Num(size.x) + " wide and " + Num(size.z) +
                                         " long: a car is at most " + Num(contact_rules::kCarMaxWidth) +
                                         " units either way, or it knocks runners over off its lane, all across "
                                         "the field, every wave; size the trigger to the car");
      else if (!box->MeetsAStandingRunner())
        error(t.PointerOf(*trigger), "the car's trigger spans heights " + Num(box->lo.y) + " to " + Num(box->hi.y) +
                                         ": it must meet runners on the floor; bring its _center down");
    }
    if (t.ChildrenOf(0).empty())
      error(root, "a car needs its models as children: each car shows one of them, picked at random");
    // The subtree includes the root, which is skipped. Switched-off components count too, and the
    // Behaviour test catches the game's own scripts as well as physics parts.
    for (int o : Subtree(t, 0))
      if (o != 0)
        for (const CheckedComponent* c : On(t, o))
          if (IsCollider(t, *c) || Is<eng::RigidBody>(t, *c) || Is<eng::Behaviour>(t, *c))
            error(t.PointerOf(*c),
                  "a " + c->type() +
                      " below the car's root: its children are models only (each wave shows "
                      "one at random, and the root's trigger does the hitting); move it to the root or remove it");
  }
}

// ---- profiles and the build

void ProfilePoolsCoverTheRivals(const CheckedScene& s, SceneReport& report) {
  // A scene without profiles draws none, so the nickname file is not even read.
  const std::vector<const CheckedComponent*> profiles = s.ComponentsOf<ProfileController>();
  if (profiles.empty()) return;
  // The largest roster decides, since the pools have to suffice for whichever controller runs. Two
  // rivals need two portraits and two nicknames; none still needs one of each.
  const int rivals = RivalsOf(s);
  // The battle's opponent and the results draw a name and a portrait even with no rival.
  const std::size_t need = static_cast<std::size_t>(std::max(rivals, 1));
  const std::string who =
      rivals == 0
          ? "the opponent and the results need at least one"
          : "each of the level's " + Plural(static_cast<std::size_t>(rivals), "rival", "rivals") + " gets its own";
  // Read once for all the profile controllers. No value means the file could not be read, which is
  // told with the reason; a file that was read but holds no names is an empty list and is told as
  // too few.
  std::optional<std::vector<std::string>> names;
  std::string readError;
  if (std::optional<std::string> text =
          eng::LoadTextResource(s.assetsRoot(), ProfileController::kNicknameResource, &readError))
    names = ProfileController::ParseNicknames(*text);
  for (const CheckedComponent* pc : profiles) {
    const std::size_t portraits = s.ValueOf(*pc, "_portraits").list.size();
    if (portraits < need)
      Tell(report, s, *pc, "holds " + Plural(portraits, "portrait", "portraits") + ", " + who + ": add portraits",
           "_portraits");
    if (!names)
      Tell(report, s, *pc,
           std::string("cannot read the nicknames '") + ProfileController::kNicknameResource + "': " + readError);
    else if (names->size() < need)
      Tell(report, s, *pc,
           std::string("resources/") + ProfileController::kNicknameResource + ".txt holds " +
               Plural(names->size(), "nickname", "nicknames") + ", " + who + ": add names, one a line");
  }
}

// An object is hidden along with its ancestors, so listing the spawner's object or anything above
// it is refused, while a sibling or a child may be listed.
void BuildingKeepsThePartsSpawner(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* spawner : s.ComponentsOf<PartsSpawner>()) {
    std::vector<int> above;  // its object and its ancestors
    // Climbs by parent index until it turns negative, past the top object. The list so holds valid
    // indices only, and an empty entry, with its negative node, never matches.
    for (int o = spawner->object; o >= 0; o = s.objects()[static_cast<std::size_t>(o)].parent) above.push_back(o);
    for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
      const std::vector<FieldValue> hidden = s.ValueOf(*gc, "_disableObjectsOnBuild").list;
      for (std::size_t k = 0; k < hidden.size(); ++k) {
        if (std::find(above.begin(), above.end(), hidden[k].node) == above.end()) continue;
        // The wording tells the two cases apart: the listed object holds the spawner, or it is an
        // ancestor that takes the spawner down with it.
        const std::string what =
            hidden[k].node == spawner->object
                ? "'" + NameOf(s, spawner->object) + "', which holds the PartsSpawner,"
                : "'" + NameOf(s, hidden[k].node) + "', above the PartsSpawner's '" + NameOf(s, spawner->object) + "',";
        Tell(report, s, *gc,
             "hides " + what +
                 " when building starts: the board asks the spawner for the part templates, and a "
                 "hidden one is not found; hide the run's other objects instead",
             "_disableObjectsOnBuild", k);
      }
    }
  }
}

// ---- on the built level

void FieldAndBasesAreReachable(const eng::BuiltScene& scene, SceneReport& report) {
  // Everything is measured from the player's spawn point: if each place has a complete path from
  // there, the field, the bases and the rivals' starts lie on one connected stretch of navmesh.
  // Objects are read from the built scene, while messages go back to the data they came from.
  const CheckedScene& s = scene.checked();
  // A component the build made from data; what a creation hook adds is no one's to fix.
  auto tell = [&](const eng::Component& c, const std::string& what, std::string_view field = {},
                  std::optional<std::size_t> item = std::nullopt) {
    // A component with no data behind it has no place in the file to point to, so nothing is told.
    if (const CheckedComponent* data = scene.CheckedOf(c)) Tell(report, s, *data, what, field, item);
  };
  for (GameController* gc : scene.All<GameController>()) {
    if (gc->EnemySpawnPoints.empty() || !gc->EnemySpawnPoints[0]) continue;  // the data rules said so
    eng::NavWorld* nav = scene.scene().FindModule<eng::NavWorld>();
    // Refresh must succeed before a position or path is asked for. A level without the module and
    // one whose bake failed get the same message with different reasons.
    if (!nav || !nav->Refresh()) {
      const std::string why = nav ? nav->lastBake().error : "no NavWalkable floor";
      tell(*gc, "the level has no navmesh to run on (" + why + "): give its floor a NavWalkable");
      continue;
    }
    const eng::Transform& spawn = *gc->EnemySpawnPoints[0];
    eng::NavHit start;
    // Looks for a mesh point within kOffMeshReach of the spawn point. The point found, not the
    // spawn point itself, is the start of each path below, so without it the remaining checks have
    // nothing to begin from.
    if (!nav->SamplePosition(spawn.position(), kOffMeshReach, start)) {
      tell(*gc,
           "the player's spawn point '" + spawn.object().name() + "' at " + Ground(spawn.position()) +
               " is not on the navmesh: the player could run nowhere; move it onto the floor",
           "EnemySpawnPoints", 0);
      continue;
    }
    // FindPath writes into this one buffer again and again; only its status is used, and the
    // corners are not read.
    std::vector<eng::Vec3> corners;
    // "" when the place can be reached from the player's spawn point, else why not.
    auto unreachable = [&](const eng::Vec3& place) -> std::string {
      eng::NavHit hit;
      if (!nav->SamplePosition(place, kOffMeshReach, hit)) return "lies off the navmesh (in a wall or past the floor)";
      // Only a complete path counts. One that ends short at a wall is as bad as none, because the
      // runner would stop before the place.
      if (nav->FindPath(start.position, hit.position, corners) != eng::NavPathStatus::Complete)
        return "cannot be reached over the navmesh from the player's spawn point (walls shut it in)";
      return "";
    };
    // A tutorial keeps its hand-placed parts and lays out no grid, so there are no grid places to
    // test.
    if (!gc->IsTutorial)
      for (PartsSpawner* spawner : scene.All<PartsSpawner>()) {
        const CheckedComponent* data = scene.CheckedOf(*spawner);
        if (!data) continue;
        const eng::Vec4 scale = s.ValueOf(*data, "_positionScale").vec;
        // Rebuilt from the data with the function the spawner itself uses, so the places tested
        // are those it fills.
        const auto grid = PartsSpawner::FieldPositions(eng::Vec2(scale.x, scale.y));
        // Each place is tested by itself, so several messages can point at the same
        // _positionScale. The numbering starts at 1, as in the rule on spawn points.
        for (std::size_t i = 0; i < grid.size(); ++i)
          if (std::string why = unreachable(grid[i]); !why.empty())
            tell(*spawner,
                 "field part " + std::to_string(i + 1) + " at " + Ground(grid[i]) + " " + why +
                     ": no runner can fetch it; change _positionScale or the arena",
                 "_positionScale");
      }
    // A rival that starts off the navmesh, or shut in, never runs: it runs only where the mesh
    // takes it.
    for (std::size_t k = 1; k < gc->EnemySpawnPoints.size(); ++k)
      if (const eng::Transform* point = gc->EnemySpawnPoints[k].Get())
        if (std::string why = unreachable(point->position()); !why.empty())
          tell(*gc,
               "the spawn point '" + point->object().name() + "' of rival " + std::to_string(k) + " at " +
                   Ground(point->position()) + " " + why + ": that rival could never run; move it onto the field",
               "EnemySpawnPoints", k);
    // Bases of all teams are tested, also in a tutorial, and each from the player's start and not
    // from its own team's.
    for (PartsCollector* base : scene.All<PartsCollector>())
      if (std::string why = unreachable(base->transform().position()); !why.empty())
        tell(*base, "the base of team " + std::to_string(base->GetTeamIndex()) + " at " +
                        Ground(base->transform().position()) + " " + why +
                        ": its runner could never deliver; move it onto the field");
  }
}

// A runner's expected bones are found by name below it; one missing stands still all level.
void RunnerRigsFindTheirBones(const CheckedScene& scene, SceneReport& report) {
  // Covers the scene and the templates it uses, so a rig that exists only in a runner's template
  // is checked too.
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<RunnerRig>()) {
      // Holds the names under one rig and is made anew for each, so a bone of one runner cannot
      // stand in for another's.
      std::set<std::string, std::less<>> below;
      // A lambda has no name to call itself by, so it is handed to itself as the first argument.
      // It starts from the children, which leaves the rig's own name out, and goes down to any
      // depth.
      auto collect = [&](auto& self, int object) -> void {
        for (const int child : s.ChildrenOf(object)) {
          below.insert(s.objects()[static_cast<std::size_t>(child)].plan->name);
          self(self, child);
        }
      };
      collect(collect, c->object);
      for (const char* field : RunnerRig::kExpectedBoneFields) {
        const std::string name = s.ValueOf(*c, field).text;
        // An empty field names no bone and is passed over. The match is exact: a field that says
        // "hips" is not met by a child called "Hips".
        if (!name.empty() && !below.contains(name))
          report.ErrorAt(s, *c, field,
                         "no object named '" + name +
                             "' below the rig: that bone would stand still; rename the "
                             "child or set this field to its name");
      }
    }
}

// A rule runs through this path only if it is listed here. The names are what the registry knows
// the rules by, so two rules should not share one.
void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("RunnerRigsFindTheirBones", RunnerRigsFindTheirBones);
  r.AddSceneRule("RunnersArePlayerThenRivals", RunnersArePlayerThenRivals);
  r.AddSceneRule("EachTeamHasASpawnPointAndOneBase", EachTeamHasASpawnPointAndOneBase);
  r.AddSceneRule("FieldGridKeepsClearOfSpawnPoints", FieldGridKeepsClearOfSpawnPoints);
  r.AddSceneRule("CarLanesRunAlongX", CarLanesRunAlongX);
  r.AddSceneRule("PartTemplatesFitTheRunAndTheBattle", PartTemplatesFitTheRunAndTheBattle);
  r.AddSceneRule("RunnerTemplatesTakeKnocks", RunnerTemplatesTakeKnocks);
  r.AddSceneRule("CarTemplateIsATriggerOverModels", CarTemplateIsATriggerOverModels);
  r.AddSceneRule("ProfilePoolsCoverTheRivals", ProfilePoolsCoverTheRivals);
  r.AddSceneRule("BuildingKeepsThePartsSpawner", BuildingKeepsThePartsSpawner);
  // Goes in by another call because it takes a built scene; the template argument ties it to
  // levels with a GameController, whose spawn points it starts from.
  r.AddBuiltSceneRule<GameController>("FieldAndBasesAreReachable", FieldAndBasesAreReachable);
}

}  // namespace game::run_rules
