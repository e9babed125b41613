/*
 * Steers the runner afresh each frame: pick the nearest free part, check that the chase is getting
 * somewhere, settle the goal, turn it into a direction along the navmesh, let the traffic lookout
 * have its say, and push the stick. The chase check runs before the goal is settled, so a part
 * given up on this frame is already passed over. Waiting times are counted in calls, not seconds,
 * and stand still while the runner is fallen or absent.
 */
#include "game/autoplay/RunPilot.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/run/PlayerController.h"
#include "game/run/Runner.h"

namespace game {
namespace {
eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(Flat(b - a)); }
// A vector with almost no horizontal length gives zero instead of being divided by it, and a zero
// push leaves the finger resting.
eng::Vec3 FlatUnit(const eng::Vec3& v) {
  const eng::Vec3 f = Flat(v);
  const float l = glm::length(f);
  return l > 1e-5f ? f / l : eng::Vec3(0.0f);
}

bool Carrying(const PlayerController& player) {
  const auto* container = player.GetComponentInChildren<PartContainerComponent>();
  return container && container->GetPartInContainer();
}

std::optional<eng::Vec3> Home(eng::Engine& engine) {
  std::optional<eng::Vec3> home;
  eng::ForEachLive<PartsCollector>(engine, [&](PartsCollector& base) {
    // The first live base of team 0 wins; without one there is no home and Fly lifts the finger.
    if (!home && base.GetTeamIndex() == 0) home = base.transform().position();
  });
  return home;
}
}  // namespace

bool RunPilot::Flies(GameController::GameState phase) const {
  return phase == GameController::GameState::Start || phase == GameController::GameState::RunningState;
}

// The runners' own test: a part no runner could take is no goal either.
bool RunPilot::IsFree(const PartComponent& part) { return part.IsPickable() && !Runner::IsHeld(part.transform()); }

PartComponent* RunPilot::NearestFree(eng::Engine& engine, const eng::Vec3& at, const PartComponent* setAside) {
  PartComponent* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  eng::ForEachLive<PartComponent>(engine, [&](PartComponent& part) {
    if (&part == setAside || !IsFree(part)) return;
    if (const float d = FlatDistance(at, part.transform().position()); d < bestDistance) {
      bestDistance = d;
      best = &part;
    }
  });
  return best;
}

std::optional<eng::Vec3> RunPilot::Goal(const PlayerController& player, const PartComponent* setAside) {
  eng::Engine& engine = player.engine();
  if (Carrying(player)) return Home(engine);
  if (const PartComponent* part = NearestFree(engine, player.transform().position(), setAside))
    return part->transform().position();
  // This holds only while the part set aside can still be taken; otherwise there is no goal at
  // all.
  if (setAside && IsFree(*setAside)) return Home(engine);
  return std::nullopt;
}

void RunPilot::WatchChase(PartComponent* chased, float distance) {
  // Counted down on every call, even while carrying, so a part set aside comes back into choice
  // after 180 calls.
  if (setAsideFor_ > 0 && --setAsideFor_ == 0) setAside_ = {};
  if (chased != chased_.Get()) {
    chased_ = chased;
    nearest_ = distance;
    framesSinceNearer_ = 0;
    return;
  }
  if (!chased) return;
  // Progress is measured against the best distance so far, not the last frame's: from a record of
  // 3.0, 2.8 does not count but 2.7 does and becomes the new record. Slow but steady approach
  // therefore still adds up.
  if (distance < nearest_ - kNearer) {
    nearest_ = distance;
    framesSinceNearer_ = 0;
    return;
  }
  if (++framesSinceNearer_ < kStuckFrames) return;
  setAside_ = chased_;
  setAsideFor_ = kSetAsideFrames;
  // Forgetting the chase makes the next target, even this same part later, start with a fresh
  // record.
  chased_ = {};
}

eng::Vec3 RunPilot::Towards(eng::NavWorld* nav, const eng::Vec3& at, const eng::Vec3& goal) {
  if (FlatDistance(at, goal) < kDirectReach || !nav) return FlatUnit(goal - at);
  // The countdown comes first in the test, so it runs on each call that gets here; starting at 0,
  // it makes the first call plan at once.
  if (--replanIn_ <= 0 || !plannedGoal_ || FlatDistance(*plannedGoal_, goal) > kGoalMoved) {
    nav->FindPath(at, goal, corners_);  // a failed plan leaves no corners: straight at it
    plannedGoal_ = goal;
    replanIn_ = kReplanFrames;
  }
  // The first corner is where the plan started; head for the first one not yet reached.
  for (std::size_t i = 1; i < corners_.size(); ++i)
    if (FlatDistance(at, corners_[i]) > kCornerReached) return FlatUnit(corners_[i] - at);
  // Reached when there are no corners or the runner is within reach of all those after the first.
  return FlatUnit(goal - at);
}

void RunPilot::Fly(JoystickFinger& finger) {
  eng::Engine& engine = finger.engine();
  const PlayerController* player = eng::FirstLive<PlayerController>(engine);
  if (!player || player->IsFallen()) {
    finger.Lift();
    return;
  }
  const eng::Vec3 at = player->transform().position();
  PartComponent* chased = Carrying(*player) ? nullptr : NearestFree(engine, at, setAside_.Get());
  // The distance is a filler when nothing is chased: WatchChase returns before comparing it, and a
  // new chase overwrites it.
  WatchChase(chased, chased ? FlatDistance(at, chased->transform().position()) : 0.0f);
  const std::optional<eng::Vec3> goal = Goal(*player, setAside_.Get());
  if (!goal) {
    finger.Lift();
    return;
  }
  const auto* agent = player->GetComponent<eng::NavAgent>();
  const float speed = agent ? agent->speed() : 5.0f;
  const float radius = agent ? agent->radius() : 0.5f;

  const eng::Vec3 wanted = Towards(player->object().scene().FindModule<eng::NavWorld>(), at, *goal);
  lookout_.LookAround(engine);
  finger.PushWorld(lookout_.Choose(at, wanted, speed, radius));
}

}  // namespace game
