#include "game/autoplay/ResultsPilot.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/JoystickFinger.h"
#include "game/results/LeaderboardController.h"

namespace game {
namespace {
// The screen grows in with an overshoot; a press waits until it has settled near full size.
constexpr float kGrownIn = 0.99f;
// A player reads the list as it scrolls to their row (3 s) before pressing on.
constexpr double kReadingTime = 3.5;
}  // namespace

// The middle of the part of the button that shows on the screen, where a finger lands; none
// when less than a pixel of it shows or its middle is not on it (a rect turned on edge).
std::optional<eng::Vec2> ResultsPilot::TapPoint(const eng::Button& button) {
  eng::Engine& engine = button.engine();
  const auto layout = eng::UiRect::LayoutOf(button.transform());
  if (!layout) return std::nullopt;
  const eng::Screen& screen = engine.screen();
  eng::Vec2 lo, hi;
  layout->ScreenBounds(lo, hi);
  lo = glm::max(lo, eng::Vec2(0.0f));
  hi = glm::min(hi, eng::Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
  if (!(hi.x - lo.x >= 1.0f && hi.y - lo.y >= 1.0f)) return std::nullopt;
  const eng::Vec2 at = (lo + hi) * 0.5f;
  if (!layout->Contains(at)) return std::nullopt;
  return at;
}

// The counter past the battle has no phase name of its own.
bool ResultsPilot::Flies(GameController::GameState phase) const { return static_cast<int>(phase) == 5; }

eng::Button* ResultsPilot::ReadyButton(eng::Engine& engine) {
  const LeaderboardController* board = LeaderboardController::Instance(engine);
  if (!board) return nullptr;
  // The board names its button: no search through the list of rows every frame.
  eng::SceneObject* object = board->continueButton();
  eng::Button* button = object ? object->GetComponent<eng::Button>() : nullptr;
  if (!button || !button->IsLive() || !button->interactable()) return nullptr;
  if (board->transform().localScale().x < kGrownIn) return nullptr;
  return button;
}

void ResultsPilot::Fly(JoystickFinger& finger) {
  eng::Engine& engine = finger.engine();
  finger.Lift();
  eng::Input& input = engine.System<eng::Input>();
  // A press is down one frame and up the next, on the same point, as a tap is.
  if (down_) {
    input.SetPointer(false, at_);
    down_ = false;
    return;
  }
  eng::Button* button = ReadyButton(engine);
  if (!button || pressed_.Get() == button) return;
  const double now = engine.time().unscaledTime;
  if (seen_.Get() != button) {
    seen_ = *button;
    seenAt_ = now;
  }
  if (now - seenAt_ < kReadingTime) return;
  const std::optional<eng::Vec2> at = TapPoint(*button);
  if (!at) return;  // a button no finger can press strands the bot as it would a player
  at_ = *at;
  input.SetPointer(true, at_);
  down_ = true;
  pressed_ = *button;
}

}  // namespace game
