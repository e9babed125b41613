#pragma once
#include "game/core/GameController.h"

namespace game {

class JoystickFinger;

// Plays one or more phases of a level for the bot. Each frame the bot hands its finger
// to the pilot of the current phase, which looks at the scene (never changing it) and
// either works the finger or lifts it. A phase with no pilot gets a lifted finger; one
// whose pilot works the pointer itself (dragging on a board) lifts the stick's finger first.
class Pilot {
 public:
  virtual ~Pilot() = default;
  virtual bool Flies(GameController::GameState phase) const = 0;
  virtual void Fly(JoystickFinger& finger) = 0;
};

}  // namespace game
