#pragma once
#include "game/autoplay/Pilot.h"

namespace game {

// The results screen: one press on the button once it shows.
class ResultsPilot final : public Pilot {
 public:
  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;
};

}  // namespace game
