#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Camera;
class Engine;
class ParticleEffect;
struct RenderStats;

// Draws every live particle effect of an engine as camera-facing sprites: effects
// farthest first, one instanced call each, blended by the effect's own mode. The caller
// sets depth test, depth writes, culling and enables blending; this sets the blend
// function, its program and its vertex array.
class ParticleDrawer {
 public:
  bool Create(std::string& error);
  // Deletes its GL objects; their context must be current.
  void Release();

  void Draw(const Camera& camera, Engine& engine, RenderStats& stats);
  // One sprite in each blend mode, so the driver has compiled what a frame with
  // particles needs before one shows (see Renderer's warm-up).
  void WarmUp();

 private:
  unsigned program_ = 0, quadVbo_ = 0, particleVbo_ = 0, vao_ = 0;
  int viewProj_ = -1, right_ = -1, up_ = -1, sprite_ = -1;
  // Per-frame scratch, kept so that drawing does not allocate.
  std::vector<std::pair<float, ParticleEffect*>> effects_;
  std::vector<float> data_;
};

}  // namespace eng
