/*
 * Converts between keys and their text names through one table indexed by the key's numeric value,
 * so a name can be read back to the same key.
 */
#include "engine/input/Key.h"

#include <array>

namespace eng {
namespace {
// Entries must follow the order of Key: "F5" sits at index 56, the value of Key::F5. A key
// inserted in the enum alone would shift the names after it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown", "A",        "B",     "C",      "D",         "E",   "F",         "G",          "H",        "I",
    "J",       "K",        "L",     "M",      "N",         "O",   "P",         "Q",          "R",        "S",
    "T",       "U",        "V",     "W",      "X",         "Y",   "Z",         "0",          "1",        "2",
    "3",       "4",        "5",     "6",      "7",         "8",   "9",         "Left",       "Right",    "Up",
    "Down",    "Space",    "Enter", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt", "F1",    "F2",     "F3",        "F4",  "F5",        "F6",         "F7",       "F8",
    "F9",      "F10",      "F11",   "F12",    "Back",
};
}  // namespace

Key KeyFromName(std::string_view name) {
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return Key::Unknown;
}

// A value outside the table reads as "Unknown" rather than indexing past its end.
std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace eng
