#pragma once
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/autoplay/Pilot.h"

namespace eng {
class Button;
}

namespace game {

// The results screen: one press on the button once it shows and the list has scrolled to
// the player's row.
class ResultsPilot final : public Pilot {
 public:
  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

 private:
  // The button of the screen now showing, once it is fully grown in and can take a press.
  static eng::Button* ReadyButton(eng::Engine& engine);
  static std::optional<eng::Vec2> TapPoint(const eng::Button& button);

  // The button pressed last; the next level's screen brings a new one.
  eng::Ref<eng::Button> pressed_;
  // The ready button seen first, and when: the press waits for the reading time.
  eng::Ref<eng::Button> seen_;
  double seenAt_ = 0.0;
  bool down_ = false;
  eng::Vec2 at_{0.0f};
};

}  // namespace game
