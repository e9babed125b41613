#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Joystick.h"

namespace eng {
class Engine;
}  // namespace eng

namespace game {

// The bot's one finger on the floating stick. It works the stick the way a thumb does,
// through the injected primary pointer: press somewhere in the stick's area, then slide
// away from that point by the push times the stick's radius in pixels. So the stick's own
// rules (its dead zone, where a press may start, hiding letting go) decide what the runner
// reads, exactly as for a player. Orders take effect at the next frame's input stage.
class JoystickFinger {
 public:
  // A finger on the screen of one engine's game.
  explicit JoystickFinger(eng::Engine& engine) : engine_(&engine) {}
  eng::Engine& engine() const { return *engine_; }

  // Pushes the stick by `push` (stick space: x right, y up the screen, length 1 a full
  // push). A finger not yet on the stick goes down first, that frame reading no push; one
  // the stick let go of (hidden and shown again, or a press it never took) lifts, to
  // press again on the frame after.
  void Push(eng::Vec2 push);
  // Pushes the stick so that the runner runs along the world direction, whatever way
  // the main camera faces. A zero direction keeps the finger resting on the press point.
  void PushWorld(const eng::Vec3& direction);
  // Takes the finger off the screen (does nothing when it is already up).
  void Lift();

  bool down() const { return down_; }
  eng::Vec2 pressPoint() const { return pressPoint_; }

  // Share of the stick area's height, from its bottom, where a press starts.
  static constexpr float kThumbHeight = 0.2f;

  // Where a press starts on this stick: centred, low in its area, moved in so that a full
  // push in any direction stays on the screen.
  static eng::Vec2 PressPointFor(const eng::Joystick& stick, const eng::Engine& engine);
  // The stick's radius in screen pixels (its radius in reference units times the canvas scale).
  static float RadiusPixels(const eng::Joystick& stick);

 private:
  // The stick of this scene, found once: looking for it walks the whole scene, which a
  // headless run would otherwise do every frame. Empties itself with the scene.
  eng::Joystick* Stick();

  eng::Engine* engine_;
  bool down_ = false;
  eng::Vec2 pressPoint_{0.0f};
  eng::Ref<eng::Joystick> stick_;
};

}  // namespace game
