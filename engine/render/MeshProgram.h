#pragma once
#include <string>

#include "engine/math/Math.h"

namespace eng {

// What the mesh programs are told once per frame: camera, sun, shadow map, ambient, fog.
// Colours are linear.
struct MeshFrameUniforms {
  Mat4 viewProj{1.0f};
  Mat4 shadowMatrix{1.0f};
  Vec2 shadowBias{0.0f};
  Vec3 toSun{0.0f, 1.0f, 0.0f};
  Vec3 sunColor{1.0f};
  Vec3 shadowTint{0.0f};
  Vec3 ambientSky{0.0f};
  Vec3 ambientGround{0.0f};
  Vec3 cameraPos{0.0f};
  Vec3 fogColor{0.0f};
  Vec3 fog{0.0f};  // start, 1 / (end - start), density
};

// One variant of the flat-shaded mesh program (textured or not, with shadows or not) and
// its uniform locations. Samplers: the picture on unit 0, the shadow map on unit 1.
struct MeshProgram {
  unsigned id = 0;

  bool Build(bool textured, bool shadows, std::string& error);
  // Makes it current and gives it the frame's uniforms.
  void Use(const MeshFrameUniforms& u) const;
  void Release();

 private:
  int viewProj_ = -1, shadowMatrix_ = -1, shadowMap_ = -1, shadowBias_ = -1, toSun_ = -1, sunColor_ = -1,
      shadowTint_ = -1, ambientSky_ = -1, ambientGround_ = -1, cameraPos_ = -1, fogColor_ = -1, fog_ = -1,
      texture_ = -1;
};

}  // namespace eng
