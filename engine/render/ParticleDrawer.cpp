/*
 * Turns the live particles into one stream of per-instance records and draws them as
 * textured-coordinate-free quads. Create must succeed before Draw or WarmUp, since both use the
 * program, buffers and vertex array it makes. Draw sorts the effects, writes their particles back
 * to back into one upload, then walks the same sorted list again, so a running offset finds each
 * effect's slice. WarmUp goes through the same blend and attribute helpers with a single particle.
 */
#include "engine/render/ParticleDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/platform/GlProgram.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

namespace eng {
namespace {

// A record is 48 bytes. The last three floats are zero and read by no attribute; changing the
// layout means changing Draw, WarmUp and the offsets in PointAttributesAt together.
constexpr int kParticleFloats = 12;  // position, size, colour, angle, padding
constexpr int kParticleStride = kParticleFloats * static_cast<int>(sizeof(float));

void UseBlend(ParticleBlend blend) {
  // Additive leaves the target's alpha as it was. The other mode composites alpha too: 0.5 drawn
  // over 0.5 leaves 0.75.
  if (blend == ParticleBlend::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The per-sprite attributes of the particles from `first` on in the bound buffer.
void PointAttributesAt(std::size_t first) {
  // Moving the pointers selects the slice, as the draw call has no base instance. With first = 10
  // the base is 480, so colour starts at byte 496 and angle at 512.
  const std::size_t base = first * kParticleStride;
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(base));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(base + 16));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(base + 32));
}

}  // namespace

bool ParticleDrawer::Create(std::string& error) {
  program_ = LinkGlProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!program_) return false;
  viewProj_ = glGetUniformLocation(program_, "uViewProj");
  right_ = glGetUniformLocation(program_, "uRight");
  up_ = glGetUniformLocation(program_, "uUp");
  sprite_ = glGetUniformLocation(program_, "uSprite");

  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &quadVbo_);
  glGenVertexArrays(1, &vao_);
  const float quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the quad buffer for attribute 0. Attributes 1 to 3 get their
  // pointers only at draw time.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    // Advances once per sprite rather than per corner, so all four corners read the same particle.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// GL ignores the name 0, so a second call, or one after a failed link, deletes nothing.
void ParticleDrawer::Release() {
  const GLuint buffers[] = {quadVbo_, particleVbo_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  program_ = quadVbo_ = particleVbo_ = vao_ = 0;
}

void ParticleDrawer::Draw(const Camera& camera, Engine& engine, RenderStats& stats) {
  effects_.clear();
  const Vec3 camPos = camera.ViewPosition();
  const Quat q = camera.transform().rotation();
  const Vec3 fwd = Forward(q);
  ForEachLive<ParticleEffect>(engine, [&](ParticleEffect& e) {
    // Depth is measured along the view direction to the effect's origin, so effects sort as wholes
    // and particles within one are not sorted.
    if (e.aliveCount() > 0) effects_.emplace_back(glm::dot(e.transform().position() - camPos, fwd), &e);
  });
  if (effects_.empty()) return;
  std::sort(effects_.begin(), effects_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  data_.clear();
  for (auto& [depth, e] : effects_) {
    const bool local = e->space == ParticleSpace::Local;
    // Local particles follow the object's current position and rotation but not its scale; world
    // ones are already placed.
    const Mat4 m = local ? Compose(e->transform().position(), e->transform().rotation(), Vec3(1.0f)) : Mat4(1.0f);
    const std::size_t at = data_.size();
    data_.resize(at + e->aliveCount() * kParticleFloats);
    // Taken after the resize, which may move the storage.
    float* dst = data_.data() + at;
    for (std::size_t i = 0; i < e->aliveCount(); ++i) {
      const Particle& p = e->particles()[i];
      const Vec3 pos = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
      const Color c = e->ColorOf(p);
      *dst++ = pos.x;
      *dst++ = pos.y;
      *dst++ = pos.z;
      *dst++ = e->SizeOf(p);
      *dst++ = c.x;
      *dst++ = c.y;
      *dst++ = c.z;
      *dst++ = c.w;
      *dst++ = p.angle;
      *dst++ = 0.0f;
      *dst++ = 0.0f;
      *dst++ = 0.0f;
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
  glUseProgram(program_);
  const Mat4 viewProj = camera.ViewProjection();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProj[0][0]);
  const Vec3 right = Right(q), up = Up(q);
  glUniform3fv(right_, 1, &right[0]);
  glUniform3fv(up_, 1, &up[0]);
  glBindVertexArray(vao_);
  std::size_t first = 0;
  for (auto& [depth, e] : effects_) {
    UseBlend(e->blend);
    glUniform1i(sprite_, static_cast<int>(e->sprite));
    PointAttributesAt(first);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(e->aliveCount()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(e->aliveCount());
    // Must advance by exactly the count packed above, in the same order, or later effects would
    // draw each other's particles.
    first += e->aliveCount();
  }
}

void ParticleDrawer::WarmUp() {
  const float particle[kParticleFloats] = {0.0f, 0.0f, 0.5f, 0.1f, 1.0f, 1.0f, 1.0f, 1.0f};
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof particle, particle, GL_STREAM_DRAW);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  PointAttributesAt(0);
  for (const ParticleBlend blend : {ParticleBlend::Additive, ParticleBlend::Alpha}) {
    UseBlend(blend);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
  }
}

}  // namespace eng
