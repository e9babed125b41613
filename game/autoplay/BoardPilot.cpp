#include "game/autoplay/BoardPilot.h"

#include "game/autoplay/JoystickFinger.h"

namespace game {

bool BoardPilot::Flies(GameController::GameState phase) const { return phase == GameController::GameState::BuildingState; }

void BoardPilot::Fly(JoystickFinger& finger) { finger.Lift(); }

}  // namespace game
