#pragma once

namespace eng {

// A window's place on the desktop in window units: x, y of its top-left corner, and size.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a window of the wished client size opens inside a display's usable area (the
// desktop without its panels): shrunk, keeping its shape, until the client area and a title
// bar of `titleBar` units above it fit, then centred. A window that already fits keeps its
// size. So a portrait game on a landscape desktop opens whole, title bar included.
WindowRect FitWindow(int wishedWidth, int wishedHeight, const WindowRect& usable, int titleBar);

}  // namespace eng
