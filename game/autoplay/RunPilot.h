#pragma once
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "game/autoplay/Pilot.h"
#include "game/autoplay/TrafficLookout.h"

namespace eng {
class NavWorld;
class SceneObject;
}

namespace game {

class PartComponent;
class PlayerController;

// The collection run: to the nearest part anyone may take, by the navmesh around what
// stands in the way, home with it, and out of the way of cars. Its first push is also the
// one that starts the run.
class RunPilot final : public Pilot {
 public:
  static constexpr float kDirectReach = 1.5f;  // closer than this the goal is run at straight
  static constexpr float kCornerReached = 0.3f;
  static constexpr int kReplanFrames = 10;
  static constexpr float kGoalMoved = 0.5f;
  static constexpr float kStuckTime = 0.75f;   // seconds of pushing without getting anywhere
  static constexpr float kStuckDistance = 0.3f;
  static constexpr float kSidestepTime = 0.4f;

  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

  // A part no runner holds and no base keeps, that a runner may take now.
  static bool IsFree(const PartComponent& part);
  // Where the runner heads next: the nearest free part, or home when it carries one.
  static std::optional<eng::Vec3> Goal(const PlayerController& player);
  // The world direction (horizontal, unit) the runner should take toward the goal now.
  eng::Vec3 Towards(eng::NavWorld* nav, const eng::Vec3& at, const eng::Vec3& goal);

 private:
  eng::Vec3 Unstick(const eng::Vec3& at, const eng::Vec3& wanted, float dt);

  TrafficLookout lookout_;
  std::vector<eng::Vec3> corners_;
  std::optional<eng::Vec3> plannedGoal_;
  int replanIn_ = 0;
  // Getting nowhere while pushing: where the runner was when it last made headway, and a
  // sidestep under way.
  eng::Vec3 headwayAt_{0.0f};
  float stuckFor_ = 0.0f;
  float sidestepFor_ = 0.0f;
  eng::Vec3 sidestep_{0.0f};
  bool sidestepLeft_ = false;
};

}  // namespace game
