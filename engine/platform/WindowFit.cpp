/*
 * Works out a window's opening size and position from plain numbers, without asking the window
 * system.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

WindowRect FitWindow(int wishedWidth, int wishedHeight, const WindowRect& usable, int titleBar) {
  const int roomW = std::max(usable.width, 1);
  const int roomH = std::max(usable.height - std::max(titleBar, 0), 1);
  // A wish of 1000x2000 in a 1920x1040 area with a 40 unit title bar has 1000 units of height
  // left, so the scale is 0.5 and the window 500x1000.
  const double scale = std::min({1.0, static_cast<double>(roomW) / std::max(wishedWidth, 1),
                                 static_cast<double>(roomH) / std::max(wishedHeight, 1)});
  WindowRect r;
  // Down, never up: a rounded-up size would poke out of the area by a unit.
  r.width = std::max(1, static_cast<int>(std::floor(wishedWidth * scale)));
  r.height = std::max(1, static_cast<int>(std::floor(wishedHeight * scale)));
  const int outerH = r.height + std::max(titleBar, 0);
  r.x = usable.x + std::max(0, (usable.width - r.width) / 2);
  // y is the top of the client area, so the title bar's height is added after centring.
  r.y = usable.y + std::max(0, (usable.height - outerH) / 2) + std::max(titleBar, 0);
  return r;
}

}  // namespace eng
