#include "game/autoplay/BattlePilot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"

namespace game {
namespace {

// How far apart the two robots' centres are when their bodies touch.
float TouchingDistance(const RobotController& a, const RobotController& b) {
  const auto radius = [](const RobotController& r) {
    const eng::CapsuleCollider* body = r.GetComponent<eng::CapsuleCollider>();
    return body ? body->radius() : 0.5f;
  };
  return radius(a) + radius(b);
}

// From the start of a swing: its fist lands until it is all the way out.
constexpr float kWindowShuts = 1.0f / RobotController::kRivalSwingOut;

}  // namespace

void RivalRhythm::Watch(bool fighting, int punches, double now) {
  if (!fighting) {
    punches_ = -1;
    return;
  }
  if (punches_ < 0) {
    swingStart_ = now;  // the first swing goes out as soon as the rival fights
  } else if (punches != punches_) {
    swingStart_ = now + RobotController::kRivalPause;  // a punch came home: the next after the pause
  }
  punches_ = punches;
}

bool RivalRhythm::Guarding(double now) const {
  if (!Seen()) return false;
  const float since = SinceSwingStart(now);
  return since > -kGuardLead && since < kWindowShuts + kGuardAfter;
}

float BattlePilot::StickTowards(float gap, float goal, float closing) {
  return std::clamp(kDistanceGain * (gap - goal) - kSpeedGain * closing, -1.0f, 1.0f);
}

bool BattlePilot::Flies(GameController::GameState phase) const {
  return phase == GameController::GameState::FightingState;
}

void BattlePilot::Reset() {
  rhythm_ = RivalRhythm{};
  lastTime_ = -1.0;
  carefulSince_ = -1.0;
}

void BattlePilot::Fly(JoystickFinger& finger) {
  eng::Engine& engine = finger.engine();
  const RobotController* me = RobotController::OfSide(engine, true);
  const RobotController* rival = RobotController::OfSide(engine, false);
  // The camera's opening plays first: a finger down then would only be let go of later.
  if (!me || !rival || !me->IsBattle()) {
    finger.Lift();
    Reset();
    return;
  }
  const double now = engine.time().time;
  rhythm_.Watch(rival->IsBattle(), rival->ArmIndexer(), now);
  const BattleUIController* health = BattleUIController::Instance(engine);
  const bool careful = health && health->HP(0) <= kCarefulAt;
  if (careful && carefulSince_ < 0.0) carefulSince_ = now;
  const bool guarding = careful && rhythm_.Guarding(now) && now - carefulSince_ < kPatience;

  // The rival stands towards +x (the robots face each other along x; the stick's x is the
  // robot's x).
  const float side = rival->transform().position().x >= me->transform().position().x ? 1.0f : -1.0f;
  const float gap = side * (rival->transform().position().x - me->transform().position().x);
  const float touching = TouchingDistance(*me, *rival);
  const double elapsed = now - lastTime_;
  const float closing = lastTime_ >= 0.0 && elapsed > 0.0 ? static_cast<float>((lastGap_ - gap) / elapsed) : 0.0f;
  lastGap_ = gap;
  lastTime_ = now;

  const float goal = touching + (guarding ? kClear : kCloseIn);
  const float push = StickTowards(gap, goal, closing);
  // In reach: the bodies touch, or something of the two robots (a long fist, a limb on a leg
  // joint) holds them apart however hard the stick pushes.
  const bool pressed = push > 0.5f && closing < kStalled;
  // A tap needs the finger down first: lifting now presses again next frame.
  if (!guarding && !me->Punching() && (gap < touching + kReach || pressed) && finger.down()) {
    finger.Lift();
    return;
  }
  finger.Push({side * push, 0.0f});
}

}  // namespace game
