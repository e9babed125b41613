#pragma once
#include <vector>

#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace eng {

// One thing a player did, as tests and the autoplay bot describe it. Pointer positions
// are screen pixels from the lower-left corner, like everything else on screen.
struct InputEvent {
  enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  Vec2 position{0.0f};
  Key key = Key::Unknown;

  static InputEvent PointerDown(Vec2 p) { return {Kind::PointerDown, p, Key::Unknown}; }
  static InputEvent PointerMove(Vec2 p) { return {Kind::PointerMove, p, Key::Unknown}; }
  static InputEvent PointerUp(Vec2 p) { return {Kind::PointerUp, p, Key::Unknown}; }
  static InputEvent KeyDown(Key k) { return {Kind::KeyDown, Vec2{0.0f}, k}; }
  static InputEvent KeyUp(Key k) { return {Kind::KeyUp, Vec2{0.0f}, k}; }
};

// An event at a time in seconds (unscaled) from the moment the script is played.
struct TimedInputEvent {
  double time = 0.0;
  InputEvent event;
};
using InputScript = std::vector<TimedInputEvent>;

}  // namespace eng
