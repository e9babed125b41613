#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/platform/GlDriver.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowFit.h"

namespace eng {

namespace {

// Room kept above a fitted window for the window manager's title bar, which SDL cannot
// measure before the window is mapped; most desktops draw one of 24 to 40 units.
constexpr int kTitleBarAllowance = 40;

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as not set.
  return value && *value;
}

bool DriverNamedByUser() { return Set("SDL_VIDEODRIVER"); }

// The drivers that can show a window on this machine, in SDL's order. Left to choose
// alone, SDL falls back to its offscreen driver where there is no display, and the game
// runs for ever with nothing to see; a wayland attempt without a compositor prints noise.
std::string DisplayDrivers() {
  std::string list;
  // Joins names with commas, the form SDL's hint takes: with DISPLAY set and /dev/dri present, but
  // no Wayland, the list is "x11,KMSDRM".
  auto add = [&list](const char* driver) { list += (list.empty() ? "" : ",") + std::string(driver); };
  if (Set("DISPLAY")) add("x11");
  if (Set("WAYLAND_DISPLAY")) add("wayland");
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (std::filesystem::exists("/dev/dri", ec)) add("KMSDRM");  // a console with a graphics card
  return list;
}

}  // namespace

Platform::Platform(Engine& engine) : log_(engine.log()), engine_(&engine) {}

Platform::~Platform() { Close(); }

void Platform::ForgetDriverChoice() {
  // The hint is reset only if Open set it, so a driver named by the user is left alone.
  if (choseDriver_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  choseDriver_ = false;
}

bool Platform::Open(const PlatformOptions& options, std::string& error) {
  if (window_) {
    error = "the window is already open";
    return false;
  }
  if (options.width <= 0 || options.height <= 0 || options.width > kMaxSide || options.height > kMaxSide) {
    error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " is out of range (1 to " + std::to_string(kMaxSide) + " each way)";
    return false;
  }
  options_ = options;
  KeepGlDriverLoaded();
  quit_ = false;
  minimised_ = false;
  focused_ = true;
  pacer_.Reset();

  // The driver has to be chosen before SDL starts; override beats SDL_VIDEODRIVER.
  if (options.offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    choseDriver_ = true;
  } else if (!DriverNamedByUser()) {
    const std::string drivers = DisplayDrivers();
    if (drivers.empty()) {
      error = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    choseDriver_ = true;
  }
  // EGL everywhere (X11 included): one kind of context for the renderer to recognise.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    ForgetDriverChoice();
    return false;
  }
  ownsVideo_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
  int width = options.width, height = options.height;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Without a window manager nobody grows the window to the screen, yet SDL reports the
    // screen's size for it: made that size from the start, it covers the screen either way.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
      width = bounds.w;
      height = bounds.h;
    }
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // The offscreen driver has no desktop: its pictures keep the size asked for.
  if (options.fitToDisplay && !options.fullscreen && !offscreen_) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      const WindowRect fit = FitWindow(width, height, {usable.x, usable.y, usable.w, usable.h}, kTitleBarAllowance);
      x = fit.x;
      y = fit.y;
      width = fit.width;
      height = fit.height;
    }
  }
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    Close();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    error = std::string("cannot make the GL context current: ") + SDL_GetError();
    Close();
    return false;
  }
  if (epoxy_gl_version() < 30) {
    error = "the driver offers GL version " + std::to_string(epoxy_gl_version()) + ", OpenGL ES 3.0 is needed";
    Close();
    return false;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);  // may be refused; pacing does not depend on it

  counterStart_ = SDL_GetPerformanceCounter();
  counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
  UpdateScreen();
  return true;
}

void Platform::Close() {
  // The context is released and deleted while its window still exists.
  if (context_) {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // SDL_WasInit(0) lists all running subsystems. SDL shuts down fully only when none is left, so
    // other users of it, such as audio, keep working.
    if (SDL_WasInit(0) == 0) SDL_Quit();
    ownsVideo_ = false;
  }
  ForgetDriverChoice();
  // Screenshots still waiting are dropped, as there is no frame left to read them from.
  pendingShots_.clear();
}

bool Platform::SetIcon(int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
  if (!window_) {
    error = "the window icon needs an open window";
    return false;
  }
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "the window icon of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
            std::to_string(std::max(width, 0) * std::max(height, 0) * 4) + " bytes of RGBA, got " +
            std::to_string(rgba.size());
    return false;
  }
  // SDL copies the pixels into the window's icon, so the surface only borrows them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot make the window icon: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

void Platform::UpdateScreen() {
  if (!window_) return;
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (dw <= 0 || dh <= 0) return;  // minimised windows may report nothing
  screen_.width = dw;
  screen_.height = dh;
  screen_.pixelRatio = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  if (engine_) engine_->screen() = screen_;
}

void Platform::PumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        if (engine_) engine_->RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreen(); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            UpdateScreen();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: minimised_ = true; break;
      case SDL_APP_DIDENTERFOREGROUND: minimised_ = false; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) {
          const std::string path = NextScreenshotPath();
          SaveScreenshot(path);
          log_.Info("screenshot: " + path);
        }
        break;
      default: break;
    }
    if (handler_) handler_(e);
  }
}

double Platform::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

double Platform::PaceFrame(int targetFrameRate) {
  double period = FramePacer::PeriodFor(targetFrameRate);
  if (paused()) period = std::max(period, 0.1);
  const double deadline = pacer_.NextDeadline(Now(), period);
  for (;;) {
    const double left = deadline - Now();
    if (left <= 0.0) break;
    // Sleep most of the way, then give up the rest of the slice until the deadline.
    if (left > 0.002)
      SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    else
      SDL_Delay(0);
  }
  return pacer_.StartFrame(Now(), period);
}

void Platform::EndFrame() {
  if (!window_) return;
  for (const std::string& path : pendingShots_) {
    std::string why;
    if (WriteScreenshotNow(path, why))
      saved_.push_back(path);
    else {
      screenshotError_ = why;
      log_.Error("screenshot " + why);
    }
  }
  pendingShots_.clear();
  SDL_GL_SwapWindow(window_);
}

void Platform::FinishGpu() {
  // Blocks until the GPU has finished all commands issued so far.
  if (context_) glFinish();
}

void Platform::SaveScreenshot(std::string path) { pendingShots_.push_back(std::move(path)); }

bool Platform::WriteScreenshotNow(const std::string& path, std::string& error) {
  if (!window_) {
    error = path + ": no window is open";
    return false;
  }
  // Reads at the drawable size last stored by UpdateScreen, in pixels rather than window units.
  const std::vector<std::uint8_t> pixels = ReadFramebuffer(screen_.width, screen_.height);
  return WritePng(path, screen_.width, screen_.height, pixels, error);
}

std::string Platform::NextScreenshotPath() {
  // A namer, when set, decides the whole path, and the folder option and counter are not used.
  if (namer_) return namer_();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string dir = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
  char number[16];
  // The counter keeps shots taken within the same second apart. It is raised before use, so the
  // first is 001, and the 1000th simply grows to four digits.
  std::snprintf(number, sizeof number, "%03d", ++shotCounter_);
  return dir + "/scrap-rumble-" + stamp + "-" + number + ".png";
}

}  // namespace eng
