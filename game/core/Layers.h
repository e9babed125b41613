#pragma once

namespace game::layers {

// The physics layers the game's rules name; the levels' collision matrix lives in their data.
inline constexpr int kParts = 6;        // robot parts, on the field, carried, on the board
inline constexpr int kBases = 8;        // team bases
inline constexpr int kDragSurface = 9;  // the assembly board's surface under the finger

}  // namespace game::layers
