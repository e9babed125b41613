#pragma once
#include <cstdint>
#include <string_view>

namespace eng {

// Keyboard keys by position (a US layout names them), so WASD stays under the same
// fingers on every layout. Game code uses these; it never sees SDL's codes.
enum class Key : std::uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Left,
  Right,
  Up,
  Down,
  Space,
  Enter,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Back,  // a phone's Back button
  Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "A", "Left", "F5", ...; Unknown for anything else (case-sensitive).
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace eng
