#pragma once
// A small offscreen window with the renderer, and pixel reads of what it drew.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace rendertest {

struct Rgb {
  int r, g, b;
  bool Reddish() const { return r > 120 && r > 2 * g && r > 2 * b; }
  bool Bluish() const { return b > 90 && b > r + 20; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override {
    eng::PlatformOptions o;
    o.offscreen = true;
    o.width = kWidth;
    o.height = kHeight;
    std::string error;
    ASSERT_TRUE(platform.Open(o, error)) << error;
    renderer = &engine.AddSystem<eng::Renderer>();
  }

  eng::Camera& MakeCamera(const eng::Vec3& position, const eng::Vec3& euler, float fov = 60.0f) {
    eng::SceneObject& o = engine.scene().CreateObject("Camera");
    o.transform().SetPosition(position);
    o.transform().SetRotation(eng::Euler(euler));
    eng::Camera& c = o.AddComponent<eng::Camera>();
    c.SetFieldOfView(fov);
    return c;
  }

  eng::MeshRenderer& MakeMesh(const char* name, eng::MeshShape shape, const eng::Vec3& size, const eng::Vec3& position,
                              const eng::Color& color, eng::Transform* parent = nullptr) {
    eng::SceneObject& o = engine.scene().CreateObject(name, parent);
    o.transform().SetPosition(position);
    eng::MeshRenderer& r = o.AddComponent<eng::MeshRenderer>();
    eng::ShapeDesc d;
    d.shape = shape;
    d.size = size;
    r.SetShape(d);
    r.SetColor(color);
    return r;
  }

  // Runs one frame and keeps a copy of what it drew.
  void Draw() {
    engine.Frame(1.0f / 60.0f);
    frame.width = engine.screen().width;
    frame.height = engine.screen().height;
    frame.rgba = eng::ReadFramebuffer(frame.width, frame.height);
    platform.EndFrame();
  }

  // The drawn pixel at screen point (x, y) from the lower-left.
  Rgb At(int x, int y) const {
    const std::uint8_t* p = frame.PixelFromBottom(x, y);
    return {p[0], p[1], p[2]};
  }
  Rgb At(const eng::Vec3& screenPoint) const {
    return At(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
  }
  Rgb Centre() const { return At(frame.width / 2, frame.height / 2); }

  // Platform before engine: the engine (and the renderer's GL names) go first, while
  // the context is still there.
  eng::Platform platform{engine};  // made first, closed last: only its address is taken
  eng::Engine engine;
  eng::Renderer* renderer = nullptr;
  eng::Bitmap frame;
};

}  // namespace rendertest
