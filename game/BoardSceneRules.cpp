/*
 * Checks a level's assembly board in two stages and reports what would stop a player from
 * building. Two rules read the checked data alone: where the board sits, and how its joints are
 * laid out. The third works on the built level, placing the eye at the construction camera's
 * building pose and asking first what the screen shows, then where rays through the joints land,
 * then whether trial copies of the parts can be picked. A board that fails the screen test goes no
 * further. With several construction cameras, the first one listed is used throughout.
 */
#include "game/BoardSceneRules.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/BuiltScene.h"
#include "engine/data/SceneRules.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructorCamera.h"
#include "game/construction/ConstructorManager.h"
#include "game/core/Layers.h"
#include "game/core/SceneReading.h"
#include "game/run/PartsCollector.h"
#include "game/run/PartsSpawner.h"

namespace game::board_rules {
namespace {

using namespace game::scene_reading;

// Indexed by joint number and used only in messages. The size comes from kJointCount: raising that
// without adding a name still compiles and leaves a null entry, which the messages would then
// append to a string.
constexpr const char* kJointNames[ConstructorManager::kJointCount] = {"arm0", "arm1", "leg0", "leg1", "head"};

// Two decimals are for reading only, the tests use the full value: 10.004 fails a limit of 10 yet
// prints as 10.00. A number too long for the buffer is cut short, not written past its end.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// Where the construction camera stands over the board; nothing when the level has none.
std::optional<eng::Vec3> BuildingPosition(const CheckedScene& s, const CheckedComponent& board) {
  const std::vector<const CheckedComponent*> cameras = s.ComponentsOf<ConstructorCamera>();
  if (cameras.empty()) return std::nullopt;
  // The offset is added as it stands, not turned with the board: a board at (2, 0, 3) with offset
  // (0, 4.5, -1) puts the camera at (2, 4.5, 2).
  return PositionOf(s, board.object) + eng::Vec3(s.ValueOf(*cameras.front(), "_offsetFromConstructor").vec);
}

// The narrowest screen a level is laid out for (9:16, a portrait phone): a wider one sees more
// across at the same height.
constexpr float kNarrowestAspect = 9.0f / 16.0f;

// The point is on the screen the construction camera shows from its building pose, in front
// of its near plane, where a finger can press or let go over it.
bool InView(const ConstructorCamera& camera, const eng::Vec3& eye, float nearClip, const eng::Vec3& point) {
  // Undoing the camera's rotation leaves depth in z and the offsets across the screen in x and y,
  // so the tests below are plain comparisons.
  const eng::Vec3 v = glm::inverse(camera.BuildingRotation()) * (point - eye);  // +z ahead
  // Written as a negated "greater than" so that a depth that is not a number is refused too.
  if (!(v.z > nearClip)) return false;
  // The field of view is the vertical one. Were it 60 degrees, t would be 0.577: at depth 4 the
  // screen reaches 2.31 up and down, and 9/16 of that, 1.30, to each side.
  const float t = std::tan(glm::radians(ConstructorCamera::kFieldOfView) * 0.5f);
  return std::abs(v.y) <= t * v.z && std::abs(v.x) <= t * kNarrowestAspect * v.z;
}

}  // namespace

void BoardSitsOnThePlayersBase(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* board : s.ComponentsOf<ConstructorManager>()) {
    // One matching collector is enough, so further collectors on the same object or elsewhere do
    // no harm.
    bool onPlayersBase = false;
    for (const CheckedComponent* base : s.ComponentsOf<PartsCollector>())
      onPlayersBase = onPlayersBase || (base->object == board->object && s.ValueOf(*base, "_teamIndex").integer == 0);
    if (!onPlayersBase)
      Tell(report, s, *board,
           "the board must sit on the player's base (the object with the PartsCollector of _teamIndex 0): the parts "
           "delivered there become that object's children, which are the board's loose parts");
    // Asked inside the loop, so a level without a board is not told to add a camera.
    if (s.ComponentsOf<ConstructorCamera>().empty())
      Tell(report, s, *board,
           "no ConstructorCamera in the level: building needs one on the main camera to look at the board");
  }
}

void JointsAreTheBoardsFirstChildren(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* board : s.ComponentsOf<ConstructorManager>()) {
    const std::vector<eng::FieldValue> joints = s.ValueOf(*board, "_joints").list;
    // A wrong count does not end the check: of seven entries the first five are still looked at,
    // of three all three, so one load reports as much as it can.
    if (joints.size() != static_cast<std::size_t>(ConstructorManager::kJointCount))
      Tell(report, s, *board,
           "expects 5 joints (arm0, arm1, leg0, leg1, head), got " + std::to_string(joints.size()) +
               ": the robot has five, and the layout keeps one slot for each",
           "_joints");
    const std::optional<eng::Vec3> camera = BuildingPosition(s, *board);
    for (std::size_t k = 0; k < joints.size() && k < std::size(kJointNames); ++k) {
      auto error = [&](const std::string& what) { Tell(report, s, *board, what, "_joints", k); };
      const int j = joints[k].node;
      // A negative node means the entry refers to no object. It has to be skipped before it is
      // used as an index into the objects.
      if (j < 0) {
        error(std::string("an empty entry: joint ") + std::to_string(k) + " is the " + kJointNames[k] + " joint");
        continue;
      }
      const eng::CheckedObject& o = s.objects()[static_cast<std::size_t>(j)];
      const std::string name = QuotedName(s, j);
      if (o.parent != board->object || o.siblingIndex != static_cast<int>(k))
        error("joint " + std::to_string(k) + " (" + kJointNames[k] + ") must be child " + std::to_string(k) +
              " of the board's object '" + NameOf(s, board->object) +
              "': a joint's index is its place among the board's "
              "children, and the battle mounts parts by it; " +
              name +
              (o.parent == board->object ? " is child " + std::to_string(o.siblingIndex) : " is not a child of it") +
              ". Put the five joints first, in order, and other children after them");
      if (!s.ChildrenOf(j).empty())
        error("joint " + name +
              " has children: a joint counts as filled as soon as it holds anything; move them off it");
      if (!FirstOn<eng::MeshRenderer>(s, j))
        error("joint " + name +
              " has no MeshRenderer of its own: it is the joint's marker, shown while a part is dragged");
      // Without a camera there is nothing to measure from, and BoardSitsOnThePlayersBase already
      // reports that. A joint exactly at the ray's length passes.
      if (camera) {
        const float d = glm::length(PositionOf(s, j) - *camera);
        if (d > ConstructorManager::kRayLength)
          error("joint " + name + " is " + Num(d) +
                " units from the construction camera's building position (the board's position plus "
                "_offsetFromConstructor): the board's rays reach 10 units; bring the camera or the joint closer");
      }
    }
  }
}

void BoardWorksFromItsCamera(const eng::BuiltScene& scene, SceneReport& report) {
  std::vector<ConstructorCamera*> cameras = scene.All<ConstructorCamera>();
  if (cameras.empty()) return;  // the data rules said so
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(scene.scene());
  const ConstructorCamera& camera = *cameras.front();
  const eng::Camera* lens = camera.GetComponent<eng::Camera>();
  // A camera object without a lens component gets a near plane of 0, so a point only has to lie in
  // front of the eye.
  const float nearClip = lens ? lens->nearClip() : 0.0f;
  PartsSpawner* spawner = scene.All<PartsSpawner>().empty() ? nullptr : scene.All<PartsSpawner>().front();
  for (ConstructorManager* board : scene.All<ConstructorManager>()) {
    const eng::Vec3 eye = camera.BuildingPosition(board->transform().position());
    // First what the screen shows: a joint or a delivered part off it cannot be dragged at all.
    std::string unseen;
    // Empty references are passed over, as the data rule names them.
    for (const eng::Ref<eng::Transform>& joint : board->Joints())
      if (joint && !InView(camera, eye, nearClip, joint->position()))
        unseen += (unseen.empty() ? "joint '" : ", joint '") + joint->object().name() + "'";
    const PartsCollector* row = board->GetComponent<PartsCollector>();
    const eng::CheckedComponent* rowData = row ? scene.CheckedOf(*row) : nullptr;
    // Without the collector's checked data the spacing is unknown, so both the row's view test
    // here and the pick test further down are left out.
    if (rowData) {
      const float spacing = scene.checked().ValueOf(*rowData, "_spaceBetweenParts").number;
      for (int i = 0; i < PartsCollector::kPartsToWin; ++i)
        if (!InView(camera, eye, nearClip,
                    board->transform().TransformPoint(
                        PartsCollector::SlotPosition(i, PartsCollector::kPartsToWin, spacing))))
          unseen += (unseen.empty() ? "place " : ", place ") + std::to_string(i + 1) + " of the base's row";
    }
    if (!unseen.empty()) {
      const eng::Vec3 offset = eye - board->transform().position();
      using scene_reading::Num;  // not this file's two-decimal one: "(0, 4.5, -1)"
      const std::string what =
          "from (" + Num(offset.x) + ", " + Num(offset.y) + ", " + Num(offset.z) +
          ") off the board, turned by _rotation, the construction camera does not show " + unseen +
          " on a portrait screen (" + Num(ConstructorCamera::kFieldOfView) +
          " degrees high): the player could not drag a part there; move the camera back and up from the board, "
          "looking down at it (the levels use [0, 4.5, -1] and [60.5, 0, 0])";
      if (const eng::CheckedComponent* data = scene.CheckedOf(camera))
        Tell(report, scene.checked(), *data, what, "_offsetFromConstructor");
      else
        report.Error(scene.PointerOf(camera), what);
      // Rays towards places the player cannot see would only add errors with the same cause.
      continue;
    }
    auto cast = [&](const eng::Vec3& at, int layer, eng::RaycastHit& hit) {
      // The mask holds a single layer, so colliders on other layers do not stop the ray.
      return physics.Raycast(eng::Ray{eye, at - eye}, ConstructorManager::kRayLength, eng::LayerBit(layer), hit, true);
    };
    const auto& joints = board->Joints();
    for (std::size_t k = 0; k < joints.size(); ++k) {
      const eng::Transform* joint = joints[k].Get();
      if (!joint) continue;
      const std::string name = "'" + joint->object().name() + "'";
      eng::RaycastHit hit;
      if (!cast(joint->position(), layers::kDragSurface, hit)) {
        report.Error(scene.FieldPointer(*board, "_joints", k),
                     "the finger's ray from the construction camera through joint " + name +
                         " meets no drag surface (a collider on layer 9) within 10 units: a part let go over it stays "
                         "where it is; put the surface under the joints");
      } else if (const float d = glm::length(hit.point - joint->position()); d >= ConstructorManager::kSnapReach) {
        report.Error(scene.FieldPointer(*board, "_joints", k),
                     "joint " + name + " is " + Num(d) +
                         " units from where the finger's ray through it meets the drag surface: a part let go over it "
                         "lands a unit or more away and slides back; keep the joints within 1 unit of the surface");
      }
    }

    // The parts a run delivers lie in the base's row; each kind in each slot must be pickable.
    if (!spawner || !rowData) continue;
    const float spacing = scene.checked().ValueOf(*rowData, "_spaceBetweenParts").number;
    const std::pair<const char*, eng::TemplateRef> kinds[] = {
        {"head", spawner->GetHeadPrefab()}, {"arm", spawner->GetArmPrefab()}, {"leg", spawner->GetLegPrefab()}};
    for (const auto& [kind, prefab] : kinds) {
      if (!prefab) continue;
      std::string missed;
      for (int i = 0; i < PartsCollector::kPartsToWin; ++i) {
        const eng::Vec3 at =
            board->transform().TransformPoint(PartsCollector::SlotPosition(i, PartsCollector::kPartsToWin, spacing));
        // A real copy of the template is tried, under the board as its parent, so the ray meets
        // the colliders that the template itself brings.
        eng::SceneObject& part =
            eng::Instantiate(board->engine(), *prefab, at, eng::Euler(-90, 180, 0), &board->transform());
        eng::RaycastHit hit;
        // The nearest hit must be this very copy: another object on the parts layer in front of it
        // counts as a miss.
        const bool seen = cast(part.transform().position(), layers::kParts, hit) && hit.object == &part;
        // Only after the hit has been compared with the part, and before the next place is tried,
        // so the copies are not left to pile up in the row.
        eng::Destroy(part);
        if (!seen) missed += (missed.empty() ? "" : ", ") + std::to_string(i + 1);
      }
      if (!missed.empty())
        report.Error(
            scene.PointerOf(*board),
            std::string("the pick ray from the construction camera does not find a delivered ") + kind + " (" +
                prefab->path() + ") at place " + missed +
                " of the base's row of five: the player could not "
                "pick it up; bring the camera within 10 units of the row, with nothing else on layer 6 in between");
    }
  }
}

void AddTo(eng::ComponentRegistry& registry) {
  registry.AddSceneRule("BoardSitsOnThePlayersBase", BoardSitsOnThePlayersBase);
  registry.AddSceneRule("JointsAreTheBoardsFirstChildren", JointsAreTheBoardsFirstChildren);
  // Registered apart from the other two because it takes the built scene, with its transforms and
  // physics, instead of the checked data.
  registry.AddBuiltSceneRule<ConstructorManager>("BoardWorksFromItsCamera", BoardWorksFromItsCamera);
}

}  // namespace game::board_rules
