#include "game/autoplay/BattlePilot.h"

#include "game/autoplay/JoystickFinger.h"

namespace game {

bool BattlePilot::Flies(GameController::GameState phase) const { return phase == GameController::GameState::FightingState; }

void BattlePilot::Fly(JoystickFinger& finger) { finger.Lift(); }

}  // namespace game
