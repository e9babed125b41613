#include "game/autoplay/ResultsPilot.h"

#include "game/autoplay/JoystickFinger.h"

namespace game {

// The counter past the battle has no phase name of its own.
bool ResultsPilot::Flies(GameController::GameState phase) const { return static_cast<int>(phase) == 5; }

void ResultsPilot::Fly(JoystickFinger& finger) { finger.Lift(); }

}  // namespace game
