#pragma once
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "game/autoplay/Pilot.h"
#include "game/autoplay/TrafficLookout.h"

namespace eng {
class NavWorld;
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

  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

  // A part no runner holds and no base keeps, that a runner may take now.
  static bool IsFree(const PartComponent& part);
  // Where the runner heads next: the nearest free part, or home when it carries one.
  static std::optional<eng::Vec3> Goal(const PlayerController& player);

 private:
  // The world direction (horizontal, unit) to take toward the goal now: at the next corner
  // of the navmesh path, planned again every few frames or when the goal moves.
  eng::Vec3 Towards(eng::NavWorld* nav, const eng::Vec3& at, const eng::Vec3& goal);

  TrafficLookout lookout_;
  std::vector<eng::Vec3> corners_;
  std::optional<eng::Vec3> plannedGoal_;
  int replanIn_ = 0;
};

}  // namespace game
