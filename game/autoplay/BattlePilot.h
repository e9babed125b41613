#pragma once
#include "game/autoplay/Pilot.h"

namespace game {

// The battle: toward the rival with the stick, tapping at a steady rate.
class BattlePilot final : public Pilot {
 public:
  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;
};

}  // namespace game
