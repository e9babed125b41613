#include "game/autoplay/BattlePilot.h"

#include "engine/core/Engine.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/battle/RobotController.h"

namespace game {

bool BattlePilot::Flies(GameController::GameState phase) const { return phase == GameController::GameState::FightingState; }

void BattlePilot::Fly(JoystickFinger& finger) {
  const RobotController* me = RobotController::OfSide(true);
  const RobotController* rival = RobotController::OfSide(false);
  // The camera's opening plays first: a finger down then would only be let go of later.
  if (!me || !rival || !me->IsBattle()) {
    finger.Lift();
    frame_ = 0;
    return;
  }
  if (++frame_ % kTapPeriod == 0) {
    finger.Lift();  // pressed again next frame: that press is the tap
    return;
  }
  // The robot reads only the stick's x: right is towards +x, where the rival stands.
  const float towards = rival->transform().position().x >= me->transform().position().x ? 1.0f : -1.0f;
  finger.Push({towards, 0.0f});
}

}  // namespace game
