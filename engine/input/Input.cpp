/*
 * Turns SDL, injected, replayed and scripted input into one snapshot of pointer, keys and joystick
 * per frame. Most calls only append a Raw to queue_, and nothing readers see changes until
 * InputStage runs. That stage clears the last frame's edges, applies the queue in arrival order
 * through Apply, then the script events that are due, and at the end derives the pointer's pressed
 * and held. Joystick directions skip the queue and wait in pendingJoystick_. Coordinates stay in
 * their source's units until Apply converts them.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace eng {
namespace {

// The ranges work by offset, so letters, 1..9 and F1..F12 must stay consecutive in Key as they are
// in SDL. The scancode of D is 3 past that of A, and so gives Key::A + 3, which is Key::D.
Key FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9, 0.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9 but Key places Num0 before Num1, so the offset used for 1..9 cannot
    // reach it.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::Unknown;
  }
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  queue_.reserve(64);
  processing_.reserve(64);
}

void Input::HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events SDL made up from a touch: the finger events already count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? RawKind::Down : RawKind::Up, Source::Mouse, 0,
                        Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      queue_.push_back(
          {RawKind::Move, Source::Mouse, 0, Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL made up from a mouse: the mouse events already count.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const RawKind kind = e.type == SDL_FINGERDOWN ? RawKind::Down
                           : e.type == SDL_FINGERUP ? RawKind::Up
                                                    : RawKind::Move;
      queue_.push_back(
          {kind, Source::Finger, static_cast<std::int64_t>(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y)});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped here, before the queue, so a key held down does not fill a
      // recording with repeated records.
      if (e.key.repeat) return;
      const Key k = FromScancode(e.key.keysym.scancode);
      if (k == Key::Unknown) return;
      Raw r{e.type == SDL_KEYDOWN ? RawKind::KeyDown : RawKind::KeyUp, Source::None};
      r.key = k;
      queue_.push_back(r);
      return;
    }
    case SDL_WINDOWEVENT:
      // A release that happens in another window never reaches us: let go now.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) queue_.push_back({RawKind::FocusLost, Source::None});
      return;
    default: return;
  }
}

Input::Raw Input::FromEvent(const InputEvent& e) {
  Raw r{RawKind::Move, Source::Injected, 0, e.position};
  switch (e.kind) {
    case InputEvent::Kind::PointerDown: r.kind = RawKind::Down; break;
    case InputEvent::Kind::PointerMove: r.kind = RawKind::Move; break;
    case InputEvent::Kind::PointerUp: r.kind = RawKind::Up; break;
    case InputEvent::Kind::KeyDown: r.kind = RawKind::KeyDown; break;
    case InputEvent::Kind::KeyUp: r.kind = RawKind::KeyUp; break;
  }
  r.key = e.key;
  return r;
}

void Input::Inject(const InputEvent& e) { queue_.push_back(FromEvent(e)); }

void Input::SetPointer(bool pressed, Vec2 position) {
  Raw r{RawKind::SetPointer, Source::Injected, 0, position};
  r.pressed = pressed;
  queue_.push_back(r);
}

void Input::SetJoystickDirection(Vec2 direction) { pendingJoystick_ = direction; }

// A direction goes back to the pending slot it was recorded from. Everything else is queued with
// inPixels set, because Apply recorded pointer points after conversion and a second one would flip
// and scale them again.
void Input::Feed(const InputRecord& record) {
  if (record.kind == RawKind::Joystick) {
    pendingJoystick_ = record.position;
    return;
  }
  queue_.push_back({record.kind, record.source, record.finger, record.position, record.pressed, record.key, true});
}

// The sort is stable, so a down and an up given the same time keep the order they were written in.
// InputStage relies on the sorted order to stop at the first event not yet due.
void Input::PlayScript(InputScript script) {
  std::stable_sort(script.begin(), script.end(),
                   [](const TimedInputEvent& a, const TimedInputEvent& b) { return a.time < b.time; });
  script_ = std::move(script);
  scriptNext_ = 0;
  scriptStart_.reset();
}

void Input::StopScript() {
  script_.clear();
  scriptNext_ = 0;
  scriptStart_.reset();
}

// SDL measures y downward from the top, so both branches flip it. On an 800x1600 screen with
// pixelRatio 2, a mouse at (100, 50) becomes (200, 1500), and a finger at (0.25, 0.25) becomes
// (200, 1200).
Vec2 Input::ToPixels(const Raw& r) const {
  const Screen& s = engine_.screen();
  const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  if (r.inPixels) return r.point;
  switch (r.source) {
    case Source::Mouse: return {r.point.x * s.pixelRatio, h - r.point.y * s.pixelRatio};
    case Source::Finger: return {r.point.x * w, (1.0f - r.point.y) * h};
    default: return r.point;
  }
}

void Input::Press(Source source, std::int64_t finger, Vec2 p) {
  if (pressed_) return;  // another pointer is the primary one
  pressed_ = true;
  primary_ = source;
  primaryFinger_ = finger;
  pointer_.wentDown = true;
  pointer_.position = p;
}

// Clearing primary_ leaves the pointer free for the next Down. A second finger that was already
// resting on the screen does not take over, since its later moves and its up fail IsPrimary.
void Input::Release(Vec2 p) {
  if (!pressed_) return;
  pressed_ = false;
  primary_ = Source::None;
  pointer_.wentUp = true;
  pointer_.position = p;
}

// Recording comes before the rules below, so input they ignore is recorded too, and a replay sends
// it through the same rules to the same result.
void Input::Apply(const Raw& r) {
  if (recorder_) {
    const bool pointer = r.kind == RawKind::Down || r.kind == RawKind::Move || r.kind == RawKind::Up;
    recorder_->Record(engine_.framesRun(),
                      {r.kind, r.source, r.finger, pointer ? ToPixels(r) : r.point, r.pressed, r.key});
  }
  switch (r.kind) {
    case RawKind::Down: Press(r.source, r.finger, ToPixels(r)); break;
    case RawKind::Move:
      // A hovering mouse still tells where it is; a stray finger does not.
      if (IsPrimary(r.source, r.finger) || (!pressed_ && r.source != Source::Finger)) pointer_.position = ToPixels(r);
      break;
    case RawKind::Up:
      if (IsPrimary(r.source, r.finger)) Release(ToPixels(r));
      break;
    // SetPointer states a wanted state, so the current one decides what it means: a press if
    // nothing is down, a release if the injected pointer is down, otherwise a move. While a mouse
    // or finger holds the pointer, none of the branches match and the call has no effect.
    case RawKind::SetPointer:
      if (r.pressed && !pressed_)
        Press(Source::Injected, 0, r.point);
      else if (!r.pressed && IsPrimary(Source::Injected, 0))
        Release(r.point);
      else if (!pressed_ || IsPrimary(Source::Injected, 0))
        pointer_.position = r.point;
      break;
    case RawKind::KeyDown:
      // Edges are set only when the held state really changes. A key tapped within one frame ends
      // with both edges set and held_ clear.
      if (r.key != Key::Unknown && !held_.test(Index(r.key))) {
        held_.set(Index(r.key));
        wentDown_.set(Index(r.key));
      }
      break;
    case RawKind::KeyUp:
      if (r.key != Key::Unknown && held_.test(Index(r.key))) {
        held_.reset(Index(r.key));
        wentUp_.set(Index(r.key));
      }
      break;
    case RawKind::FocusLost:
      // The pointer is let go where it last was, whoever held it, and each held key gets a went-up
      // edge before held_ is emptied; the other order would lose those edges.
      focusLost_ = true;
      Release(pointer_.position);
      wentUp_ |= held_;
      held_.reset();
      break;
    case RawKind::Joystick:  // taken straight into pendingJoystick_ by Feed
      break;
  }
}

// Edges last one frame, so they are cleared before anything is applied. The joystick direction is
// moved out of its pending slot, which makes it lapse unless it is set again.
void Input::InputStage() {
  pointer_.wentDown = pointer_.wentUp = false;
  wentDown_.reset();
  wentUp_.reset();
  focusLost_ = false;
  joystick_ = pendingJoystick_;
  pendingJoystick_.reset();
  if (recorder_ && joystick_) recorder_->Record(engine_.framesRun(), {RawKind::Joystick, Source::None, 0, *joystick_});

  // Events queued while handling these (none today) wait for the next frame.
  processing_.swap(queue_);
  queue_.clear();
  for (const Raw& r : processing_) Apply(r);
  processing_.clear();

  if (ScriptPlaying()) {
    // Time is taken at the frame's start, and the first stage that sees the script becomes its
    // zero, so an event at time 0 is applied in that very frame.
    const double frameStart = engine_.time().unscaledTime - engine_.time().unscaledDeltaTime;
    if (!scriptStart_) scriptStart_ = frameStart;
    // The small margin absorbs rounding: a frame start computed as 0.4999999 still triggers an
    // event timed at 0.5 instead of leaving it to the next frame.
    const double elapsed = frameStart - *scriptStart_ + 1e-6;
    while (scriptNext_ < script_.size() && script_[scriptNext_].time <= elapsed)
      Apply(FromEvent(script_[scriptNext_++].event));
  }
  pointer_.pressed = pressed_;
  pointer_.held = pressed_ || pointer_.wentDown;
}

}  // namespace eng
