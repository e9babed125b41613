#pragma once
#include <cstdint>

#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace eng {

// One thing the input stage applied, after SDL's units became screen pixels: what a
// recording keeps and a replay feeds back, so the game sees the same input on the same
// frames whether it came from a mouse, a finger, a key or the bot.
struct InputRecord {
  enum class Kind : std::uint8_t { Down, Move, Up, SetPointer, KeyDown, KeyUp, FocusLost, Joystick };
  // Who pressed: the primary-pointer rules tell a mouse, each finger and the bot apart.
  enum class Source : std::uint8_t { None, Mouse, Finger, Injected };
  Kind kind = Kind::Move;
  Source source = Source::None;
  std::int64_t finger = 0;
  Vec2 position{0.0f};   // pixels from the lower-left; the direction for Joystick
  bool pressed = false;  // SetPointer
  Key key = Key::Unknown;

  bool operator==(const InputRecord&) const = default;
};

// Told of every record as the input stage applies it, with the frame it lands on
// (Engine::framesRun of that frame: paused frames take input too).
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  virtual void Record(std::int64_t frame, const InputRecord& record) = 0;
};

}  // namespace eng
