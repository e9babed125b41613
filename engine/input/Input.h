#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecord.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

union SDL_Event;

namespace eng {

// The primary pointer during one frame. `held` is true while it is pressed at the end of
// the frame and also in a frame where it went down, so a tap that goes down and up
// within one frame reads down, held and up together.
struct PointerState {
  bool wentDown = false;
  bool held = false;
  bool wentUp = false;
  bool pressed = false;  // still pressed when the frame's events are done
  Vec2 position{0.0f};   // screen pixels from the lower-left; the last known point when up
};

// Pointer and keyboard, snapshotted once per frame at the input stage. The primary
// pointer is the first finger down or the left mouse button, whichever comes first;
// other fingers and buttons are ignored until it lets go.
//
// Wiring: create it before any system that reads it (the UI system does so itself),
// and let the platform's event pump pass every SDL event to HandleSdlEvent.
class Input final : public EngineSystem {
 public:
  explicit Input(Engine& engine);

  // Queues an SDL event for the next input stage. Touches that SDL turned into mouse
  // events and mouse clicks it turned into touches are dropped, so nothing counts twice.
  void HandleSdlEvent(const SDL_Event& event);
  void InputStage() override;

  const PointerState& pointer() const { return pointer_; }
  bool PointerWentDown() const { return pointer_.wentDown; }
  bool PointerHeld() const { return pointer_.held; }
  bool PointerWentUp() const { return pointer_.wentUp; }
  Vec2 PointerPosition() const { return pointer_.position; }

  // Held at the end of this frame, or went down during it (same rule as the pointer).
  bool KeyHeld(Key key) const { return held_.test(Index(key)) || wentDown_.test(Index(key)); }
  bool KeyWentDown(Key key) const { return wentDown_.test(Index(key)); }
  bool KeyWentUp(Key key) const { return wentUp_.test(Index(key)); }
  // The window lost focus since the last frame (the frame that runs when the player is back).
  bool FocusWasLost() const { return focusLost_; }

  // --- injection: the same path a finger takes, applied at the next input stage after
  // that frame's SDL events.
  void Inject(const InputEvent& event);
  // Brings the pointer to this state: a press, a move or a release as needed.
  void SetPointer(bool pressed, Vec2 position);
  // The on-screen joystick reads this direction during the next frame only (the bot sets
  // it every frame it wants to steer).
  void SetJoystickDirection(Vec2 direction);
  // The injected joystick direction of this frame, if any.
  const std::optional<Vec2>& injectedJoystickDirection() const { return joystick_; }
  // Plays timed events: each is applied in the first frame that starts at or after its
  // time, counted from the start of the next frame. Replaces a script still playing.
  void PlayScript(InputScript script);
  bool ScriptPlaying() const { return scriptNext_ < script_.size(); }
  void StopScript();

  // --- recording and replay
  // Every record the input stage applies from now on goes to `recorder` (null: none).
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  // Queues a recorded record for the next input stage, in order with the other events.
  void Feed(const InputRecord& record);

 private:
  using Source = InputRecord::Source;
  using RawKind = InputRecord::Kind;
  struct Raw {
    RawKind kind;
    Source source;
    std::int64_t finger = 0;
    Vec2 point{0.0f};      // window units (mouse), 0..1 (finger) or pixels (injected, fed)
    bool pressed = false;  // SetPointer
    Key key = Key::Unknown;
    bool inPixels = false;  // fed back from a recording: already converted
  };
  static Raw FromEvent(const InputEvent& event);
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  Vec2 ToPixels(const Raw& raw) const;
  void Apply(const Raw& raw);
  void Press(Source source, std::int64_t finger, Vec2 p);
  void Release(Vec2 p);
  bool IsPrimary(Source source, std::int64_t finger) const {
    return primary_ == source && (source != Source::Finger || primaryFinger_ == finger);
  }

  Engine& engine_;
  std::vector<Raw> queue_;
  std::vector<Raw> processing_;
  PointerState pointer_;
  bool pressed_ = false;
  Source primary_ = Source::None;
  std::int64_t primaryFinger_ = 0;
  std::bitset<kKeyCount> held_, wentDown_, wentUp_;
  bool focusLost_ = false;
  std::optional<Vec2> pendingJoystick_, joystick_;
  InputScript script_;
  std::size_t scriptNext_ = 0;
  std::optional<double> scriptStart_;  // set at the first stage after PlayScript
  InputRecorder* recorder_ = nullptr;
};

}  // namespace eng
