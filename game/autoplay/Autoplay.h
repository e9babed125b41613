#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/autoplay/Pilot.h"

namespace eng {
class Engine;
}

namespace game {

// The bot that plays the game as a player would, through the injected pointer only. It
// decides after all of a frame's work (so it sees where everything ended up, camera
// included) and its finger moves before the next frame reads input, as a real finger does
// between two frames. It is a behaviour on an object kept across loads, so it plays on
// from level to level, and an error in one decision ends only that decision.
class Autoplay final : public eng::Behaviour {
 public:
  std::string TypeName() const override { return "Autoplay"; }

  // Puts the bot, with a pilot for every phase it can play, into the engine's scene kept
  // across loads; it plays from the next frame on.
  static Autoplay& Begin(eng::Engine& engine);

  void AddPilot(std::unique_ptr<Pilot> pilot) { pilots_.push_back(std::move(pilot)); }
  const JoystickFinger& finger() const { return *finger_; }

 protected:
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  Pilot* PilotFor(GameController::GameState phase) const;

  std::optional<JoystickFinger> finger_;  // on the screen of the engine it was put in
  std::vector<std::unique_ptr<Pilot>> pilots_;
};

}  // namespace game
