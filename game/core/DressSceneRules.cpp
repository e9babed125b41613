/*
 * Checks the StageDress objects of a scene and reports each problem through Tell, against the
 * component that causes it. Two rules come at the matter from opposite ends: EveryStageIsDressed
 * starts at a level's stages and counts the dresses below each, while DressIsScenery starts at
 * each dress and looks through what it holds. The checks read the scene and write only to the
 * report, so none relies on another having run or passed.
 */
#include "game/core/DressSceneRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/core/SceneReading.h"
#include "game/core/StageDress.h"

namespace game::dress_rules {
namespace {

using namespace game::scene_reading;

// Shown whenever the dress is: the stage it dresses shows it only in its phase.
bool ShownWithDress(const CheckedScene& s, int object, int dress) {
  // The walk tests the object itself and each parent up to the dress, but not the dress's own
  // flag, since a dress may be hidden until its phase. If the dress is not among the parents, the
  // walk runs to the root, whose parent is negative.
  for (int o = object; o >= 0 && o != dress; o = s.objects()[static_cast<std::size_t>(o)].parent)
    if (!PlanOf(s, o).active) return false;
  return true;
}

// Goes through the scene's StageDress components rather than the object's subtree, so a dress
// counts at any depth.
std::vector<const CheckedComponent*> DressesBelow(const CheckedScene& s, int object) {
  std::vector<const CheckedComponent*> out;
  for (const CheckedComponent* d : s.ComponentsOf<StageDress>())
    if (Within(s, d->object, object)) out.push_back(d);
  return out;
}

// Reports unless exactly one dress is found; zero and several get different wording. `stage` and
// `where` only fill the message, while `owner` and `field` decide where it is pinned.
void OneDressBelow(const CheckedScene& s, SceneReport& report, const CheckedComponent& owner, int object,
                   std::string_view field, const char* stage, const std::string& where) {
  const std::size_t n = DressesBelow(s, object).size();
  if (n == 1) return;
  const std::string what = n == 0 ? std::string("the ") + stage +
                                        " is not dressed: place a dress template (a StageDress on its root) below " +
                                        where + " (templates/dress/ holds them)"
                                  : std::string("the ") + stage + " holds " + std::to_string(n) + " dresses below " +
                                        where + ": keep one, or their props and backdrops stand in each other";
  Tell(report, s, owner, what, field);
}

// Where the dress must not stand: the floor's box, from its top to kClearHeight above it.
// Below the top is fine: a ground or a mat under the floor is hidden by it or frames it.
bool ClearVolume(const CheckedScene& s, int floor, WorldBox& out) {
  const CheckedComponent* box = FirstOn<eng::BoxCollider>(s, floor);
  if (!box) return false;
  // Half of _size goes in as the extent to each side of the centre, so a _size of 4 reaches 2 each
  // way. The rotation is the identity, w first, because only the object's matrix turns this box.
  const WorldBox b = Around(s.WorldMatrix(floor), eng::Vec3(s.ValueOf(*box, "_center").vec),
                            eng::Vec3(s.ValueOf(*box, "_size").vec) * 0.5f, eng::Quat(1, 0, 0, 0));
  // The volume starts at the floor's highest point: a floor from y = -1 to y = 0 gives a clear
  // space from 0 to kClearHeight, over the same x and z.
  out.min = {b.min.x, b.max.y, b.min.z};
  out.max = {b.max.x, b.max.y + StageDress::kClearHeight, b.max.z};
  return true;
}

// Compares the world box of each mesh in the dress with the space above the floor named by
// _keepClear. Without a collider on that floor there is no box to compare, so that is reported and
// the meshes are left alone.
void KeepsItsFloorClear(const CheckedScene& s, SceneReport& report, const CheckedComponent& dress) {
  const FieldValue floorRef = s.ValueOf(dress, "_keepClear");
  if (floorRef.node < 0) return;  // the required-field check says so
  WorldBox clear;
  if (!ClearVolume(s, floorRef.node, clear)) {
    Tell(report, s, dress,
         "names " + QuotedName(s, floorRef.node) +
             ", which has no BoxCollider: name the floor the stage is played on (the ring's Floor, the board's "
             "DragSurface), whose box the dress keeps clear",
         "_keepClear");
    return;
  }
  // Active flags are not consulted, so a mesh on a hidden object must keep clear too. The loop
  // goes on after a hit, which gives each offending mesh its own report.
  for (int o : Subtree(s, dress.object))
    for (const CheckedComponent* c : On(s, o)) {
      if (!Is<eng::MeshRenderer>(s, *c)) continue;
      const WorldBox b = Around(s.WorldMatrix(o), eng::Vec3(s.ValueOf(*c, "_offset").vec),
                                eng::Vec3(s.ValueOf(*c, "_size").vec) * 0.5f, s.ValueOf(*c, "_rotation").rotation);
      if (Overlap(b, clear))
        Tell(report, s, *c,
             QuotedName(s, o) + " (" + Span(b) + ") stands on or over " + QuotedName(s, floorRef.node) + " (" +
                 Span(clear) + ", up to " + Num(StageDress::kClearHeight) +
                 " above it): move it off, where it hides no robot, part or joint");
    }
}

void IsOnlyScenery(const CheckedScene& s, SceneReport& report, const CheckedComponent& dress) {
  for (int o : Subtree(s, dress.object))
    for (const CheckedComponent* c : On(s, o)) {
      // The first match wins, so one component gets at most one message; null means it may stay.
      const char* what = Is<eng::Collider>(s, *c)      ? "collides"
                         : Is<eng::RigidBody>(s, *c)   ? "has a body"
                         : Is<eng::NavObstacle>(s, *c) ? "cuts the navmesh"
                         : Is<eng::NavWalkable>(s, *c) ? "adds to the navmesh"
                                                       : nullptr;
      if (what)
        Tell(report, s, *c,
             "a " + c->type() + " on " + QuotedName(s, o) + " in a dress " + what +
                 ": a dress is only drawn, so it never blocks a runner, a robot or a falling part; remove it");
    }
}

void BackdropDraws(const CheckedScene& s, SceneReport& report, const CheckedComponent& dress) {
  const FieldValue backdrop = s.ValueOf(dress, "_backdrop");
  if (backdrop.node < 0) return;  // the required-field check says so
  // Membership comes first, and a failure returns, so a backdrop elsewhere in the scene gets this
  // message and not the one about showing nothing as well.
  if (!Within(s, backdrop.node, dress.object)) {
    Tell(report, s, dress,
         QuotedName(s, backdrop.node) + " is not part of this dress: name an object below the StageDress's own",
         "_backdrop");
    return;
  }
  // One mesh is enough, provided nothing between it and the dress is switched off.
  for (int o : Subtree(s, backdrop.node))
    if (FirstOn<eng::MeshRenderer>(s, o) && ShownWithDress(s, o, dress.object)) return;
  Tell(report, s, dress,
       QuotedName(s, backdrop.node) +
           " shows nothing: a backdrop needs a shown MeshRenderer below it, or the stage "
           "floats over an empty field",
       "_backdrop");
}

}  // namespace

void EveryStageIsDressed(const CheckedScene& s, SceneReport& report) {
  const std::optional<std::size_t> index = BuildIndexOf(s);
  // No index means the scene is outside the build list, and index 0 is the boot scene; neither has
  // stages to dress, so the checks start at index 1.
  if (!index || *index == 0) return;
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>())
    if (const int battle = s.ValueOf(*gc, "_battleObjects").node; battle >= 0)
      OneDressBelow(s, report, *gc, battle, "_battleObjects", "ring", "the battle object " + QuotedName(s, battle));
  // By name: core does not see the board's folder; the registry refuses a name it does not know.
  for (const CheckedComponent* board : s.ComponentsOf("ConstructorManager"))
    OneDressBelow(s, report, *board, board->object, {}, "board", "the board's base " + QuotedName(s, board->object));
}

// Does not ask for the build index, so a dress in a scene outside the list is held to the same
// checks. One dress can draw reports from all three.
void DressIsScenery(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* dress : s.ComponentsOf<StageDress>()) {
    IsOnlyScenery(s, report, *dress);
    KeepsItsFloorClear(s, report, *dress);
    BackdropDraws(s, report, *dress);
  }
}

void AddTo(eng::ComponentRegistry& registry) {
  registry.AddSceneRule("EveryStageIsDressed", EveryStageIsDressed);
  registry.AddSceneRule("DressIsScenery", DressIsScenery);
}

}  // namespace game::dress_rules
