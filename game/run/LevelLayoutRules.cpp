/*
 * Checks a level's data, before any run, for three layout faults: a reversed range of car waits, a
 * run camera too near, too far or turned away, and obstacles standing on places the run needs.
 * AddTo registers the three checks, which only read the checked scene and tell the report what
 * they find. The obstacle check is built in two halves: SpotsOf gathers the places with the room
 * they need, FootprintOf flattens an obstacle's box onto the ground, and Covers compares the two.
 */
#include "game/run/LevelLayoutRules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/Camera.h"
#include "game/core/GameController.h"
#include "game/core/SceneReading.h"
#include "game/run/CarSpawner.h"
#include "game/run/PartComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PartsSpawner.h"
#include "game/run/RunningCamera.h"

namespace game::level_rules {
namespace {

using namespace game::scene_reading;

// An obstacle's box seen from above: its centre and its two horizontal half-axes in world
// units. Props turn about y only, so the box's x and z axes stay level.
struct Footprint {
  eng::Vec2 centre;
  eng::Vec2 axis[2];  // unit directions
  float half[2];
};

// Pushes a unit cube through size, centre and the object's world matrix, so the matrix columns are
// the box's full edges in world units. A size of 4 on an object scaled by 0.5 gives a column 2
// long and a half of 1.
Footprint FootprintOf(const CheckedScene& s, const CheckedComponent& obstacle) {
  const eng::Vec3 size = eng::Vec3(s.ValueOf(obstacle, "_size").vec);
  const eng::Vec3 centre = eng::Vec3(s.ValueOf(obstacle, "_center").vec);
  const eng::Mat4 box =
      s.WorldMatrix(obstacle.object) * glm::translate(eng::Mat4(1.0f), centre) * glm::scale(eng::Mat4(1.0f), size);
  Footprint f;
  f.centre = eng::Vec2(box[3].x, box[3].z);
  for (int i = 0; i < 2; ++i) {
    const eng::Vec4 column = box[i == 0 ? 0 : 2];
    const eng::Vec2 a(column.x, column.z);
    const float length = glm::length(a);
    // An edge shrunk to nothing has no direction to normalise, so a world axis stands in for it
    // and the division by zero is avoided.
    f.axis[i] = length > 1e-6f ? a / length : eng::Vec2(i == 0 ? 1.0f : 0.0f, i == 0 ? 0.0f : 1.0f);
    f.half[i] = 0.5f * length;
  }
  return f;
}

// Height is ignored. The clearance widens the box along its own axes and keeps the corners square:
// with 0.5, a spot 0.4 past a corner on both axes counts as covered, though it is about 0.57 away.
bool Covers(const Footprint& f, const eng::Vec3& p, float clearance) {
  const eng::Vec2 d = eng::Vec2(p.x, p.z) - f.centre;
  for (int i = 0; i < 2; ++i)
    if (std::abs(glm::dot(d, f.axis[i])) >= f.half[i] + clearance) return false;  // on the edge is outside
  return true;
}

// Something the run needs to stand free: what it is, where, and how much room it needs.
struct Spot {
  std::string what;
  eng::Vec3 at;
  float clearance;
};

// The controllers are read first because their tutorial flag decides whether the spawner's grid is
// added.
std::vector<Spot> SpotsOf(const CheckedScene& s) {
  std::vector<Spot> spots;
  bool tutorial = false;
  for (const CheckedComponent* gc : s.ComponentsOf<GameController>()) {
    tutorial = tutorial || s.ValueOf(*gc, "IsTutorial").boolean;
    const std::vector<FieldValue> points = s.ValueOf(*gc, "EnemySpawnPoints").list;
    // Entries without a node are skipped, but k still counts them, so the team numbers in messages
    // match the list's positions.
    for (std::size_t k = 0; k < points.size(); ++k)
      if (points[k].node >= 0)
        spots.push_back({"the spawn point '" + NameOf(s, points[k].node) + "' of team " + std::to_string(k),
                         PositionOf(s, points[k].node), kSpawnClearance});
  }
  for (const CheckedComponent* base : s.ComponentsOf<PartsCollector>())
    spots.push_back({"the base of team " + std::to_string(s.ValueOf(*base, "_teamIndex").integer),
                     PositionOf(s, base->object), kBaseClearance});
  if (!tutorial)
    for (const CheckedComponent* spawner : s.ComponentsOf<PartsSpawner>()) {
      const eng::Vec4 scale = s.ValueOf(*spawner, "_positionScale").vec;
      // Asks the spawner's own function for the grid, so a change to its layout carries over to
      // this check.
      const auto grid = PartsSpawner::FieldPositions(eng::Vec2(scale.x, scale.y));
      for (std::size_t i = 0; i < grid.size(); ++i)
        spots.push_back({"field part " + std::to_string(i + 1) + " (PartsSpawner _positionScale [" + Num(scale.x) +
                             ", " + Num(scale.y) + "])",
                         grid[i], kPartClearance});
    }
  for (std::size_t o = 0; o < s.objects().size(); ++o)
    if (ActiveFromLoad(s, static_cast<int>(o)) && FirstOn<PartComponent>(s, static_cast<int>(o)))
      spots.push_back(
          {"the part '" + NameOf(s, static_cast<int>(o)) + "'", PositionOf(s, static_cast<int>(o)), kPartClearance});
  return spots;
}

}  // namespace

void CarWavesWaitARange(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* cars : s.ComponentsOf<CarSpawner>()) {
    const eng::Vec4 wait = s.ValueOf(*cars, "_waveDelay").vec;
    // Equal ends pass: [3, 3] is a fixed wait, while [5, 2] is reported.
    if (wait.x > wait.y)
      Tell(report, s, *cars,
           "the shortest wait " + Num(wait.x) + " s is longer than the longest " + Num(wait.y) +
               " s: write [min, max] with min <= max",
           "_waveDelay");
  }
}

void RunCameraFramesTheRunner(const CheckedScene& s, SceneReport& report) {
  for (const CheckedComponent* cam : s.ComponentsOf<RunningCamera>()) {
    const eng::Vec3 offset(s.ValueOf(*cam, "_camOffset").vec);
    const float distance = glm::length(offset);
    if (distance < kCameraMinDistance || distance > kCameraMaxDistance) {
      Tell(report, s, *cam,
           "the camera sits " + Num(distance) + " units from the runner: from " + Num(kCameraMinDistance) + " to " +
               Num(kCameraMaxDistance) +
               " it sees the runner, closer it is inside it, farther the runner is lost in the distance; e.g. "
               "[0, 17, -9]",
           "_camOffset");
      // Going on would report a second fault from the same offset, and a zero distance would be
      // divided by below.
      continue;
    }
    // Half the view's height, the narrower way on a portrait screen; 60 degrees without a Camera.
    float fov = 60.0f;
    for (const CheckedComponent* c : On(s, cam->object))
      if (Is<eng::Camera>(s, *c)) fov = s.ValueOf(*c, "_fieldOfView").number;
    const eng::Vec3 ahead = eng::Euler(eng::Vec3(s.ValueOf(*cam, "_rotation").vec)) * eng::kForward;
    // Angle between the view direction and the line to the runner. With offset [0, 17, -9] the
    // runner lies about 62 degrees below level, so a pitch of 50 is off by 12, within the 30 that
    // a 60 degree view allows. The clamp keeps rounding from pushing the dot product past 1, where
    // acos gives NaN.
    const float off = glm::degrees(std::acos(std::clamp(glm::dot(ahead, -offset / distance), -1.0f, 1.0f)));
    if (off > 0.5f * fov)
      Tell(report, s, *cam,
           "the camera looks " + Num(off) + " degrees away from the runner, past the edge of its " + Num(fov) +
               " degree view: the player would steer a runner they cannot see; turn _rotation toward it (with "
               "_camOffset [0, 17, -9], [50, 0, 0])",
           "_rotation");
  }
}

void ObstaclesLeaveTheRunClear(const CheckedScene& s, SceneReport& report) {
  const std::vector<Spot> spots = SpotsOf(s);
  for (const CheckedComponent* c : s.ComponentsOf<eng::NavObstacle>()) {
    // Obstacles disabled or inactive at load are not checked.
    if (!c->plan->enabled || !ActiveFromLoad(s, c->object)) continue;
    const Footprint f = FootprintOf(s, *c);
    for (const Spot& spot : spots)
      if (Covers(f, spot.at, spot.clearance))
        Tell(report, s, *c,
             "the obstacle '" + NameOf(s, c->object) + "' covers " + spot.what + " at " + Ground(spot.at) +
                 ": keep its box clear of it by " + Num(spot.clearance) + " units or more, or move what it covers");
  }
}

void AddTo(eng::ComponentRegistry& r) {
  r.AddSceneRule("CarWavesWaitARange", CarWavesWaitARange);
  r.AddSceneRule("ObstaclesLeaveTheRunClear", ObstaclesLeaveTheRunClear);
  r.AddSceneRule("RunCameraFramesTheRunner", RunCameraFramesTheRunner);
}

}  // namespace game::level_rules
