#pragma once
#include "game/autoplay/Pilot.h"

namespace game {

// The battle: toward the rival with the stick, tapping at a steady rate. The one finger does
// both: it holds the stick, lifts for a frame and presses again, and each press is a tap
// (and takes the stick again).
class BattlePilot final : public Pilot {
 public:
  // Frames from one press to the next: a punch is over in about 0.3 s, so each tap lands on
  // an idle arm.
  static constexpr int kTapPeriod = 20;

  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

 private:
  int frame_ = 0;
};

}  // namespace game
