#pragma once
#include "game/autoplay/Pilot.h"

namespace game {

// The assembly board: each loose part pressed, dragged and let go at the nearest empty joint.
class BoardPilot final : public Pilot {
 public:
  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;
};

}  // namespace game
