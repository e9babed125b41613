/*
 * Builds the mesh shader in one of its variants, looks up its uniforms and loads them with a
 * frame's values. Build has to succeed before Use, and both need a current GL context, as does
 * Release.
 */
#include "engine/render/MeshProgram.h"

#include <epoxy/gl.h>

#include "engine/platform/GlProgram.h"
#include "engine/render/Shaders.h"

namespace eng {

bool MeshProgram::Build(bool textured, bool shadows, std::string& error) {
  // A GLSL ES shader must open with its version line, so the defines follow it and the shared
  // source comes last.
  const std::string defines = std::string("#version 300 es\n") + (textured ? "#define TEXTURED 1\n" : "") +
                              (shadows ? "#define SHADOWS 1\n" : "");
  id = LinkGlProgram(shaders::kMeshVertex, defines + shaders::kMeshFragment, error);
  if (!id) return false;
  // A uniform that the linked variant doesn't use gets location -1, which GL silently ignores when
  // set, so Use needs no branches.
  viewProj_ = glGetUniformLocation(id, "uViewProj");
  shadowMatrix_ = glGetUniformLocation(id, "uShadowMatrix");
  shadowMap_ = glGetUniformLocation(id, "uShadowMap");
  shadowBias_ = glGetUniformLocation(id, "uShadowBias");
  toSun_ = glGetUniformLocation(id, "uToSun");
  sunColor_ = glGetUniformLocation(id, "uSunColor");
  shadowTint_ = glGetUniformLocation(id, "uShadowTint");
  ambientSky_ = glGetUniformLocation(id, "uAmbientSky");
  ambientGround_ = glGetUniformLocation(id, "uAmbientGround");
  cameraPos_ = glGetUniformLocation(id, "uCameraPos");
  fogColor_ = glGetUniformLocation(id, "uFogColor");
  fog_ = glGetUniformLocation(id, "uFog");
  texture_ = glGetUniformLocation(id, "uTexture");
  return true;
}

void MeshProgram::Use(const MeshFrameUniforms& u) const {
  // Must come first: the glUniform calls act on the current program.
  glUseProgram(id);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &u.viewProj[0][0]);
  glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, &u.shadowMatrix[0][0]);
  glUniform1i(shadowMap_, 1);
  glUniform1i(texture_, 0);
  glUniform2fv(shadowBias_, 1, &u.shadowBias[0]);
  glUniform3fv(toSun_, 1, &u.toSun[0]);
  glUniform3fv(sunColor_, 1, &u.sunColor[0]);
  glUniform3fv(shadowTint_, 1, &u.shadowTint[0]);
  glUniform3fv(ambientSky_, 1, &u.ambientSky[0]);
  glUniform3fv(ambientGround_, 1, &u.ambientGround[0]);
  glUniform3fv(cameraPos_, 1, &u.cameraPos[0]);
  glUniform3fv(fogColor_, 1, &u.fogColor[0]);
  glUniform3fv(fog_, 1, &u.fog[0]);
}

void MeshProgram::Release() {
  // GL ignores the name 0, so a second Release does nothing.
  glDeleteProgram(id);
  id = 0;
}

}  // namespace eng
