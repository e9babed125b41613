#pragma once
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Camera;
class RenderSettings;

// The sun's depth map: where it lies this frame (fitted to what the camera sees) and the
// depth target the shadow pass draws into, sampled with comparison by the mesh programs.
class ShadowMap {
 public:
  // The map has about as many texels as the screen has pixels, its rows along the screen's
  // (the map is turned with the camera): fitted to the visible arena, a texel then covers
  // about what a pixel shows of the floor, and the filter's tent over 4x4 texels keeps the
  // edges as soft as a bigger map's. A bigger one costs a software rasteriser most of a
  // frame for detail a pixel cannot show.
  static constexpr float kTexelsPerPixel = 1.25f;
  static constexpr int kMinSize = 256;
  static constexpr int kMaxSize = 2048;

  // Makes the depth texture and its framebuffer in the current context, sized for a screen
  // of that many pixels; false with `error`.
  bool Create(int screenWidth, int screenHeight, std::string& error);
  // Resizes the texture when the screen changed size; its context must be current.
  void SizeFor(int screenWidth, int screenHeight);
  // Deletes them; their context must be current.
  void Release();
  int width() const { return width_; }
  int height() const { return height_; }

  // Places the map over the visible receivers within the shadow distance and keeps only
  // the casters that can reach it (clears `casts` on the others). False when nothing needs
  // a shadow this frame.
  bool Fit(const Camera& camera, const RenderSettings& settings, std::vector<DrawItem>& items);

  const Mat4& lightViewProj() const { return lightViewProj_; }
  // World to map coordinates (0..1 in x, y and depth).
  Mat4 ShadowMatrix() const;
  // The mesh programs' depth bias: the constant one and the one per unit of slope, in map depth.
  Vec2 Bias(float worldBias) const;

  unsigned framebuffer() const { return framebuffer_; }
  unsigned texture() const { return texture_; }

 private:
  Mat4 lightViewProj_{1.0f};
  float depthRange_ = 1.0f;  // world units the map's depth spans
  float texel_ = 0.0f;       // world size of a texel, the larger side
  unsigned framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
