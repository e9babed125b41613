#pragma once
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/nav/NavWorld.h"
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
  // A part can lie where the runner cannot get at it (against an obstacle), or under a runner
  // that stood on it before it could be taken: a part is picked up on walking onto it. One
  // chased this long without coming this much nearer is set aside for a while.
  static constexpr int kStuckFrames = 90;
  static constexpr float kNearer = 0.25f;
  static constexpr int kSetAsideFrames = 180;

  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

  // A part no runner holds and no base keeps, that a runner may take now.
  static bool IsFree(const PartComponent& part);
  // The free part nearest `at`, passing over `setAside`; null when there is none.
  static PartComponent* NearestFree(eng::Engine& engine, const eng::Vec3& at, const PartComponent* setAside = nullptr);
  // Where the runner heads next: the nearest free part but `setAside`, or home when it
  // carries one (or when the part set aside is the only one: walking off it and back is
  // what picks it up).
  static std::optional<eng::Vec3> Goal(const PlayerController& player, const PartComponent* setAside = nullptr);

 private:
  // The world direction (horizontal, unit) to take toward the goal now: at the next corner
  // of the navmesh path, planned again every few frames or when the goal moves.
  eng::Vec3 Towards(eng::NavWorld* nav, const eng::Vec3& at, const eng::Vec3& goal);
  // Follows the part being chased (null while carrying) and sets it aside once stuck on it.
  void WatchChase(PartComponent* chased, float distance);

  TrafficLookout lookout_;
  eng::NavWorld::Path corners_;  // holds the longest path, so a longer way round never allocates
  std::optional<eng::Vec3> plannedGoal_;
  int replanIn_ = 0;
  eng::Ref<PartComponent> chased_;
  float nearest_ = 0.0f;
  int framesSinceNearer_ = 0;
  eng::Ref<PartComponent> setAside_;
  int setAsideFor_ = 0;
};

}  // namespace game
