/*
 * Runs a Platform on offscreen SDL windows, built on an Engine or on just a Logger. Events are
 * pushed into SDL's queue and take effect when PumpEvents reads them, which moves the pause and
 * quit flags or asks for a screenshot. Tests that need a window open it first under ASSERT_TRUE,
 * as the later checks mean nothing without one.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace {
using namespace eng;

// Leaves the size at the defaults of PlatformOptions, which the first test expects to come out as
// 540 by 960.
PlatformOptions Offscreen() {
  PlatformOptions o;
  o.offscreen = true;
  return o;
}

// SDL copies the event into its queue, so the local may go away on return. The platform reacts
// only at the next PumpEvents.
void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

TEST(Platform, OpensAPortraitOffscreenWindowAndTheEngineSeesItsDrawableSize) {
  Engine engine;
  Platform platform(engine);
  std::string error;
  ASSERT_TRUE(platform.Open(Offscreen(), error)) << error;
  EXPECT_TRUE(platform.offscreen());
  EXPECT_EQ(platform.screen().width, 540);
  EXPECT_EQ(platform.screen().height, 960);
  EXPECT_EQ(engine.screen().width, 540);
  EXPECT_EQ(engine.screen().height, 960);
  EXPECT_FLOAT_EQ(engine.screen().pixelRatio, 1.0f);

  // The failed second call must leave the first window open; Close is what makes the next Open
  // possible.
  EXPECT_FALSE(platform.Open(Offscreen(), error)) << "one window per platform";
  platform.Close();
  EXPECT_FALSE(platform.isOpen());
  PlatformOptions small = Offscreen();
  small.width = 200;
  small.height = 300;
  ASSERT_TRUE(platform.Open(small, error)) << "it opens again after closing: " << error;
  // Reopening has to replace the size the engine got from the first window.
  EXPECT_EQ(engine.screen().width, 200);
  EXPECT_EQ(engine.screen().height, 300);
}

TEST(Platform, ABadWindowSizeIsRefusedWithTheReason) {
  Logger logger;
  Platform platform(logger);
  // One zero, one negative and one far too large side. The message must quote the size as given,
  // such as 540x-1.
  for (auto [w, h] : {std::pair{0, 960}, std::pair{540, -1}, std::pair{100000, 960}}) {
    PlatformOptions o = Offscreen();
    o.width = w;
    o.height = h;
    std::string error;
    EXPECT_FALSE(platform.Open(o, error));
    EXPECT_NE(error.find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos) << error;
    EXPECT_FALSE(platform.isOpen());
  }
}

// Too few pixels for the size would have SDL read past the buffer.
TEST(Platform, AWindowIconNeedsAnOpenWindowAndExactlyItsPixels) {
  Logger logger;
  Platform platform(logger);
  std::string error;
  const std::vector<std::uint8_t> icon(16 * 16 * 4, 255);
  // The pixels are right for 16x16, so the missing window is the only reason left to refuse.
  EXPECT_FALSE(platform.SetIcon(16, 16, icon, error));
  EXPECT_NE(error.find("open window"), std::string::npos) << error;
  ASSERT_TRUE(platform.Open(Offscreen(), error)) << error;
  const struct {
    int width, height;
    std::size_t bytes;
    bool takes;
  } cases[] = {
      {16, 16, 16 * 16 * 4, true}, {32, 32, 16 * 16 * 4, false}, {16, 16, 16 * 16 * 4 - 1, false}, {0, 16, 0, false}};
  // Four bytes per pixel are needed: 32x32 wants 4096 and gets 1024, and the third case is one
  // byte short. In the last case 0 bytes do match 0x16, yet an empty icon is refused too.
  for (const auto& c : cases) {
    // Cleared so that a message from the case before cannot satisfy the search below.
    error.clear();
    EXPECT_EQ(platform.SetIcon(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 255), error), c.takes)
        << c.width << "x" << c.height << " with " << c.bytes << " bytes: " << error;
    if (!c.takes) {
      EXPECT_NE(error.find(std::to_string(c.width) + "x" + std::to_string(c.height)), std::string::npos) << error;
    }
  }
}

TEST(Platform, MinimisingOrLosingFocusPausesUntilBackAndEveryEventIsHandedOn) {
  Engine engine;
  Platform platform(engine);
  std::string error;
  ASSERT_TRUE(platform.Open(Offscreen(), error)) << error;
  int seen = 0;
  platform.SetEventHandler([&](const SDL_Event& e) { seen += e.type == SDL_WINDOWEVENT ? 1 : 0; });
  // Takes out whatever opening the window queued, so that each step below counts just its own
  // event.
  platform.PumpEvents();
  EXPECT_FALSE(platform.paused());
  const struct {
    Uint8 event;
    bool paused;
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_HIDDEN, true},        {SDL_WINDOWEVENT_SHOWN, false},
  };
  // Each pausing event is followed by the one that undoes it, so every step starts from the
  // opposite state. The count shows that the handler also gets events the platform acts on itself.
  for (const auto& s : steps) {
    const int before = seen;
    PushWindowEvent(s.event);
    platform.PumpEvents();
    EXPECT_EQ(platform.paused(), s.paused) << "after window event " << int(s.event);
    EXPECT_EQ(seen, before + 1);
  }
}

TEST(Platform, AQuitEventEndsTheLoopOfPlatformAndEngine) {
  Engine engine;
  Platform platform(engine);
  std::string error;
  ASSERT_TRUE(platform.Open(Offscreen(), error)) << error;
  EXPECT_FALSE(platform.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  platform.PumpEvents();
  EXPECT_TRUE(platform.quitRequested());
  // The engine learns of the quit through the platform it was passed to; nothing here tells it
  // directly.
  EXPECT_TRUE(engine.quitRequested());
}

TEST(Platform, F12SavesANumberedPictureIntoTheScreenshotFolder) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sr_platform_f12";
  // Without the folder of an earlier run, the files checked at the end can only come from this
  // one. The test does not create it again, so saving has to.
  std::filesystem::remove_all(dir);
  Engine engine;
  Platform platform(engine);
  PlatformOptions o = Offscreen();
  o.width = 64;
  o.height = 96;
  o.screenshotDir = dir.string();
  std::string error;
  ASSERT_TRUE(platform.Open(o, error)) << error;
  // Plays one whole frame: PumpEvents reads the key and EndFrame finishes the frame, after which
  // the picture is expected to be saved.
  auto pressF12 = [&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F12;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    platform.PumpEvents();
    platform.EndFrame();
  };
  pressF12();
  pressF12();
  // A program that numbers its own pictures takes the key's into its series.
  platform.SetScreenshotNamer([&] { return (dir / "007-key.png").string(); });
  pressF12();
  const std::vector<std::string>& saved = platform.savedScreenshots();
  // Stops here on a wrong count, since the lines below index up to saved[2].
  ASSERT_EQ(saved.size(), 3u) << platform.lastScreenshotError();
  EXPECT_LT(saved[0], saved[1]) << "names sort in the order they were taken";
  EXPECT_EQ(saved[2], (dir / "007-key.png").string());
  for (const std::string& p : saved) {
    EXPECT_EQ(std::filesystem::path(p).parent_path(), dir);
    EXPECT_GT(std::filesystem::file_size(p), 0u);
  }
}

}  // namespace
