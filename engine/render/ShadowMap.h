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
  // Fitted to the visible arena, 2048² gives texels of about two centimetres on a phone
  // screen's worth of floor: shadow edges stay straight even at 1080x1920.
  static constexpr int kSize = 2048;

  // Makes the depth texture and its framebuffer in the current context; false with `error`.
  bool Create(std::string& error);
  // Deletes them; their context must be current.
  void Release();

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
};

}  // namespace eng
