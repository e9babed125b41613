/*
 * Creates the shared window and GL context on the first Get() and releases them when the test
 * program's global teardown runs. A setup failure is kept as text and leaves the context null,
 * which turns MakeCurrent and ReleaseCurrent into no-ops. Clearing and reading pixels need the
 * context to be current.
 */
#include "GlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/GlDriver.h"

namespace eng::test {
namespace {
bool g_opened = false;
class CloseAtExit : public ::testing::Environment {
 public:
  void TearDown() override {
    // The flag avoids calling Get() when no test used the window, since that call would create one
    // just to close it.
    if (g_opened) GlWindow::Get().Close();
  }
};
// Registered during static initialisation, before the tests run. GoogleTest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CloseAtExit);
}  // namespace

GlWindow& GlWindow::Get() {
  static GlWindow w;
  return w;
}

GlWindow::GlWindow() {
  g_opened = true;
  KeepGlDriverLoaded();
  // SDL picks its driver when video starts, so the hint has to come first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  // These attributes apply to windows created afterwards, so they precede SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    error_ = std::string("SDL window: ") + SDL_GetError();
    return;
  }
  // Stored before the context is tried, so Close can destroy the window even if that step fails.
  window_ = w;
  context_ = SDL_GL_CreateContext(w);
  if (!context_) error_ = std::string("GL context: ") + SDL_GetError();
}

void GlWindow::MakeCurrent() {
  if (ok()) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
}
void GlWindow::ReleaseCurrent() {
  if (ok()) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
}

void GlWindow::Clear(const Vec4& c) {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(c.x, c.y, c.z, c.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Vec4 GlWindow::Pixel(int x, int y) const {
  std::uint8_t p[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::vector<std::uint8_t> GlWindow::ReadAll() const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

void GlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // Clearing both makes ok() false from here on.
  context_ = window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace eng::test
