#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FramePacer.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class Engine;
class Logger;

struct PlatformOptions {
  std::string title = "Scrap Rumble";
  int width = 540;  // window units; portrait by default
  int height = 960;
  bool fullscreen = false;
  // The size is a wish: on a display whose usable area is smaller, the window shrinks,
  // keeping its shape, so that it and its title bar open whole. Off for a size asked for.
  bool fitToDisplay = false;
  // SDL's offscreen video driver (EGL on Mesa): renders with no display at all.
  bool offscreen = false;
  bool vsync = false;                         // frames are paced on the clock either way
  std::string screenshotDir = "screenshots";  // where F12 saves
};

// The window, its GLES 3.0 context, the event pump and frame pacing on SDL2.
//
//   Platform platform(engine);
//   if (!platform.Open(options, error)) ...;
//   Input& input = engine.System<Input>();         // added with the others at set-up
//   platform.SetEventHandler([&](const SDL_Event& e) { input.HandleSdlEvent(e); });
//   while (!platform.quitRequested()) {
//     platform.PumpEvents();
//     const double dt = platform.PaceFrame(engine.time().targetFrameRate);
//     if (platform.paused()) continue;              // the game stands still meanwhile
//     engine.Frame(float(dt));
//     platform.EndFrame();                          // screenshots, then the swap
//   }
//
// The screen of the engine it is made for follows the drawable size, and a quit asks that
// engine to stop; a platform made without one only tells its own.
class Platform {
 public:
  // The largest window or picture side Open takes, in pixels.
  static constexpr int kMaxSide = 16384;

  // A platform for `engine`: it follows the engine's screen and quit request, and logs there.
  explicit Platform(Engine& engine);
  // One for no engine (its window alone), logging to `log`.
  explicit Platform(Logger& log) : log_(log) {}
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Opens the window and makes its context current. False with a reason in `error`
  // (bad size, no display, no GLES 3 driver); nothing stays half open. Unless offscreen is
  // asked for (or SDL_VIDEODRIVER names a driver), only a real display will do.
  bool Open(const PlatformOptions& options, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // True when drawing through the offscreen driver (asked for, or SDL_VIDEODRIVER=offscreen).
  bool offscreen() const { return offscreen_; }

  // Gives the open window its icon: RGBA rows, top first, `width` x `height` pixels. False
  // with a reason in `error` (no window, too few pixels); drivers without icons ignore it.
  bool SetIcon(int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

  // Drawable pixels and pixels per window unit (high-DPI screens have more than one).
  const Screen& screen() const { return screen_; }

  // Every SDL event goes to the handler after the platform has seen it.
  using EventHandler = std::function<void(const SDL_Event&)>;
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  // Handles quit, resize, minimise, focus and F12, and hands every event on.
  void PumpEvents();
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  // Minimised, hidden or without focus: the program stops game time meanwhile.
  bool paused() const { return minimised_ || !focused_; }

  // Waits for the next frame's deadline (target rate, -1 for 60) and returns the real
  // seconds since the previous frame began. While paused it ticks at 10 per second.
  double PaceFrame(int targetFrameRate = -1);
  // Takes the screenshots asked for, then presents the frame.
  void EndFrame();
  // Blocks until the GPU has finished everything asked of it (timing, tests).
  void FinishGpu();

  // Saves a PNG of the frame being presented at the next EndFrame.
  void SaveScreenshot(std::string path);
  // Saves what has been drawn so far this frame, now. False with a reason in `error`.
  bool WriteScreenshotNow(const std::string& path, std::string& error);
  // Paths written by EndFrame, oldest first; the last error, if any.
  const std::vector<std::string>& savedScreenshots() const { return saved_; }
  const std::string& lastScreenshotError() const { return screenshotError_; }
  // Where the next F12 picture goes: the namer's choice when one is set (so key pictures
  // join a program's own numbered series), else <screenshotDir>/scrap-rumble-<time>-NNN.png.
  std::string NextScreenshotPath();
  void SetScreenshotNamer(std::function<std::string()> namer) { namer_ = std::move(namer); }

 private:
  Logger& log_;
  void UpdateScreen();
  void ForgetDriverChoice();
  double Now() const;

  Engine* engine_ = nullptr;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  bool choseDriver_ = false;  // the video driver hint is ours to reset
  bool offscreen_ = false;
  bool quit_ = false;
  bool minimised_ = false;
  bool focused_ = true;
  std::function<std::string()> namer_;
  Screen screen_;
  PlatformOptions options_;
  EventHandler handler_;
  FramePacer pacer_;
  unsigned long long counterStart_ = 0;
  double counterFrequency_ = 1.0;
  std::vector<std::string> pendingShots_;
  std::vector<std::string> saved_;
  std::string screenshotError_;
  int shotCounter_ = 0;
};

}  // namespace eng
