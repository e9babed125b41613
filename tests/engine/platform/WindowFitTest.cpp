/*
 * Checks that FitWindow shrinks a portrait window until it and its title bar fit the usable area
 * of a display, keeping its proportions and centring it across.
 */
#include <gtest/gtest.h>

#include "engine/platform/WindowFit.h"

using namespace eng;

TEST(WindowFit, APortraitWindowOpensWholeInsideTheUsableArea) {
  struct Case {
    const char* name;
    int w, h;
    WindowRect usable;
  };
  // The usable area need not start at 0,0: a panel shifts it down and a second display shifts it
  // right, so positions are compared relative to its origin.
  const Case cases[] = {
      {"1280x720 desktop", 540, 960, {0, 0, 1280, 720}},
      {"a panel at the top", 540, 960, {0, 32, 1280, 688}},
      {"a second display to the right", 540, 960, {1920, 0, 1366, 768}},
      {"narrower than the window", 540, 960, {0, 0, 400, 2000}},
      {"roomy enough", 540, 960, {0, 0, 2560, 1400}},
  };
  const int titleBar = 40;
  for (const Case& c : cases) {
    const WindowRect r = FitWindow(c.w, c.h, c.usable, titleBar);
    EXPECT_GE(r.x, c.usable.x) << c.name;
    // The rectangle excludes the title bar, which sits above r.y.
    EXPECT_GE(r.y - titleBar, c.usable.y) << c.name << ": the title bar is on the screen";
    EXPECT_LE(r.x + r.width, c.usable.x + c.usable.width) << c.name;
    EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height) << c.name;
    EXPECT_LE(r.width, c.w) << c.name << ": never grown";
    // At 1280x720 the height is 720 - 40 = 680 and the width 382.5, so whole pixels need the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(r.width) / r.height, 540.0 / 960.0, 0.01) << c.name << ": still portrait";
    // Centred across the area.
    EXPECT_NEAR(r.x - c.usable.x, c.usable.x + c.usable.width - (r.x + r.width), 1) << c.name;
  }
  const WindowRect roomy = FitWindow(540, 960, {0, 0, 2560, 1400}, titleBar);
  EXPECT_EQ(roomy.width, 540);
  EXPECT_EQ(roomy.height, 960);
  const WindowRect small = FitWindow(540, 960, {0, 0, 1280, 720}, titleBar);
  EXPECT_EQ(small.height, 680) << "as tall as the desktop allows under its title bar";
}
