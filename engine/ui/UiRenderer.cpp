/*
 * Sends a finished batch to GL: all its vertices go up in one upload, then each command draws its
 * run of quads with its own picture and clip box. Draw goes through Ready first, which builds the
 * GL objects once per context and forgets cached ids when the context differs. Pictures and the
 * glyph atlas are refreshed only when their stored revision or version no longer matches the
 * source. Colour is premultiplied in the picture uploads, the shader output and the blend
 * function, so those three must change together.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "engine/core/Logger.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/GlTexture.h"
#include "engine/ui/Font.h"
#include "engine/ui/PictureLibrary.h"
#include "engine/ui/UiBatch.h"

namespace eng {
namespace {

// Positions arrive in pixels from the lower-left: on a screen 800 wide, x = 200 becomes 200 / 800
// * 2 - 1 = -0.5. The location numbers must match the attrib calls in Ready.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vOutline = aOutline;
  vShape = aShape;
  vParams = aParams;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// aParams.x chooses text or shape, y the fill direction, z whether the picture is sampled. For a
// shape, aShape holds half width, half height, corner radius and filled fraction; for text, the
// outline edge and the smoothing width. With half size (50, 20) and radius 10, the point (50, 0)
// gives q = (10, -10) and distance 0, so coverage there is 0.5. A horizontal fill of 0.25 on that
// rect ends at x = -50 + 25 = -25.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uPicture;  // unit 0: the run's picture
uniform sampler2D uFont;     // unit 1: the glyph atlas
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
flat in vec4 vParams;
out vec4 outColor;

// Signed distance in pixels to a rect of half size h with corner radius r.
float RoundRect(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  if (vParams.x > 0.5) {
    // Text: fill inside the glyph edge, outline from the outline edge out.
    float d = texture(uFont, vUv).r;
    float w = vShape.y;
    float fillA = smoothstep(0.50196 - w, 0.50196 + w, d);
    float rimA = smoothstep(vShape.x - w, vShape.x + w, d);
    vec4 fill = vec4(vColor.rgb * vColor.a, vColor.a) * fillA;
    vec4 rim = vec4(vOutline.rgb * vOutline.a, vOutline.a) * rimA;
    outColor = fill + rim * (1.0 - fill.a);
    return;
  }
  vec2 h = vShape.xy;
  float coverage = clamp(0.5 - RoundRect(vLocal, h, vShape.z), 0.0, 1.0);
  float fill = vShape.w;
  if (fill < 1.0) {
    int method = int(vParams.y + 0.5);
    if (method == 2) {
      float a = atan(vLocal.x, vLocal.y);  // 0 at the top, growing clockwise
      float f = a < 0.0 ? a / 6.2831853 + 1.0 : a / 6.2831853;
      coverage *= clamp((fill - f) / max(fwidth(f), 1e-4) + 0.5, 0.0, 1.0);
    } else if (method == 1) {
      coverage *= clamp(-h.y + 2.0 * h.y * fill - vLocal.y + 0.5, 0.0, 1.0);
    } else {
      coverage *= clamp(-h.x + 2.0 * h.x * fill - vLocal.x + 0.5, 0.0, 1.0);
    }
  }
  // Pictures hold premultiplied colour; a plain shape samples nothing, so it fits any run.
  vec4 texel = vec4(1.0);
  if (vParams.z > 0.5) texel = texture(uPicture, vUv);
  outColor = texel * vec4(vColor.rgb * vColor.a, vColor.a) * coverage;
}
)";

}  // namespace

bool UiRenderer::ContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

// Ids mean something only in the context that made them; under another one the same numbers could
// name foreign objects, so then they are just dropped.
UiRenderer::~UiRenderer() {
  if (context_ && SDL_GL_GetCurrentContext() == context_) Release();
}

// Fit for the destructor only: iboQuads_ keeps its value, so a rebuild after this would take a
// new, empty index buffer for a filled one.
void UiRenderer::Release() {
  for (Texture& t : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  program_ = vao_ = vbo_ = ibo_ = white_ = atlas_ = 0;
}

// Returns true once the program exists for the current context. A failed build is remembered in
// failed_, so the error is logged once per context and not every frame.
bool UiRenderer::Ready() {
  void* current = SDL_GL_GetCurrentContext();
  if (!current) return false;
  if (current != context_) {
    // Objects of another context are not ours to delete here; start afresh.
    program_ = vao_ = vbo_ = ibo_ = white_ = atlas_ = 0;
    textures_.clear();
    // With these at zero and the atlas version at a value that forces a mismatch, the next Draw
    // fills the new buffers and atlas from scratch. The first call passes here too, as context_
    // starts null.
    vboBytes_ = iboQuads_ = 0;
    atlasVersion_ = ~0ull;
    warmedUp_ = false;
    failed_ = false;
    context_ = current;
  }
  if (failed_) return false;
  if (program_) return true;

  std::string error;
  program_ = LinkGlProgram(kVertexShader, kFragmentShader, error);
  if (!program_) {
    log_.Error("UI shaders do not build, the UI is not drawn: " + error);
    failed_ = true;
    return false;
  }
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  // Sampler units are stored in the program, so setting them once is enough, but the program must
  // be in use while they are set.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uPicture"), 0);
  glUniform1i(glGetUniformLocation(program_, "uFont"), 1);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array records the attribute pointers and the index buffer binding, so Draw has only
  // to bind vao_ to get both back.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attrib = [&](GLuint index, GLint n, GLenum type, GLboolean normalised, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, type, normalised, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
  attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
  attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
  // Normalised bytes reach the shader as 0..1, so 255 arrives as 1.0.
  attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
  attrib(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outline));
  attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shape));
  attrib(6, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
  // Unbound before the array buffer, and the index buffer is not unbound at all while vao_ is
  // bound, since that would erase it from the recorded state.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Stands in wherever there is no other texture to bind: plain shapes, pictures without pixels
  // and a font that is not ok.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  SetPictureSampling(false);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// Storage is allocated once and the whole atlas is sent again whenever the font's version moves.
// It binds on the active unit, so Draw selects unit 1 before calling.
unsigned UiRenderer::AtlasTexture(Font& font) {
  if (!font.ok()) return white_;
  if (!atlas_) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    SetPictureSampling(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  }
  if (atlasVersion_ != font.version()) {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // One-byte pixels are read as rows without padding; the default alignment of 4 would skip
    // bytes whenever the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    font.atlas().data());
    atlasVersion_ = font.version();
  }
  return atlas_;
}

// The key is the index into textures_, which grows to hold it. A changed revision is uploaded into
// the same id. Without pixels the white texture is returned and no revision is stored, so the next
// call asks again.
unsigned UiRenderer::TextureFor(std::uint32_t key, PictureLibrary& pictures) {
  if (key == PictureLibrary::kWhite) return white_;
  if (key >= textures_.size()) textures_.resize(key + 1);
  Texture& t = textures_[key];
  const std::uint32_t revision = pictures.Revision(key);
  if (t.revision == revision && t.id) return t.id;
  const PictureData* data = pictures.Pixels(key);
  if (!data) return white_;
  // Premultiplied, so filtering never bleeds dark fringes from transparent pixels.
  scratch_.resize(data->rgba.size());
  for (std::size_t i = 0; i < data->rgba.size(); i += 4) {
    const unsigned a = data->rgba[i + 3];
    // Adding 127 rounds to nearest: colour 101 at alpha 128 gives (12928 + 127) / 255 = 51, where
    // plain division would give 50.
    for (int c = 0; c < 3; ++c) scratch_[i + c] = static_cast<std::uint8_t>((data->rgba[i + c] * a + 127) / 255);
    scratch_[i + 3] = static_cast<std::uint8_t>(a);
  }
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  SetPictureSampling(true);
  UploadMipmappedRgba(data->width, data->height, scratch_.data(), levels_);
  // Asked again after Pixels, so that a revision changed by that call is stored as it now stands.
  t.revision = pictures.Revision(key);
  return t.id;
}

// The count is cleared before the early return, so a frame that draws nothing reports 0. An empty
// batch returns before any GL object is built.
void UiRenderer::Draw(const UiBatch& batch, PictureLibrary& pictures) {
  drawCalls_ = 0;
  if (batch.commands().empty() || !Ready()) return;
  // Over the 3D pass, which leaves depth test and culling off (see the pass list in
  // engine/render/Renderer.cpp); GL starts that way too when there is no 3D pass.
  const Vec2 screen = batch.screen();
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glEnable(GL_BLEND);
  // The source factor is one because the shader has already multiplied by alpha: white at alpha
  // 0.5 over black gives 0.5, while multiplying again would give 0.25.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = batch.vertices().size() * sizeof(UiVertex);
  // Grows with half as much to spare, so 10000 bytes reserve 15000, and never shrinks within a
  // context.
  if (bytes > vboBytes_) vboBytes_ = bytes + bytes / 2;
  // Orphan last frame's storage so the upload never waits for the GPU.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices().data());
  // The index pattern is the same for any batch, so it is rewritten only when more quads are
  // needed: 100 quads reserve 256, 300 reserve 600. Quad 1 uses vertices 4, 5, 6 and 4, 6, 7.
  if (batch.quadCount() > iboQuads_) {
    iboQuads_ = std::max<std::size_t>(batch.quadCount() * 2, 256);
    std::vector<std::uint32_t> indices(iboQuads_ * 6);
    for (std::uint32_t q = 0; q < iboQuads_; ++q) {
      const std::uint32_t b = q * 4;
      const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  }

  glUseProgram(program_);
  glUniform2f(uScreen_, screen.x, screen.y);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, AtlasTexture(batch.font()));
  glActiveTexture(GL_TEXTURE0);
  // Must follow the index upload and the program setup, since it draws with both.
  if (!warmedUp_) WarmUp(bytes, batch);
  bool scissor = false;
  for (const UiDrawCommand& cmd : batch.commands()) {
    // TextureFor may upload and bind on the active unit, which is why unit 0 was selected before
    // the loop.
    glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture, pictures));
    // The test is switched only when clipping starts or stops, but the box is set for each clipped
    // command, as neighbours may differ.
    if (cmd.clipped) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      glScissor(cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
    }
    scissor = cmd.clipped;
    // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6 * 4
    // = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(cmd.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++drawCalls_;
  }

  // Leave what the 3D pass left, for screenshots and the next frame.
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A software rasteriser compiles the program's code for each kind of texture it first
// samples with (the plain white, a mipmapped picture) and for the scissor: tens of
// milliseconds, due in whichever frame first shows a picture or a clipped list, a level
// into play. One invisible quad (no colour, no cover) drawn each way in the context's
// first frame pays them there. The batch's vertices are put back after.
void UiRenderer::WarmUp(std::size_t batchBytes, const UiBatch& batch) {
  warmedUp_ = true;
  UiVertex quad[4] = {};
  // The 1 in z makes the shader sample the texture. Alpha 0 then gives an all-zero output, which
  // the blend function turns into no change.
  for (UiVertex& v : quad) v.params = Vec4(0.0f, 0.0f, 1.0f, 0.0f);  // a pictured shape, colour 0
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
  GLuint picture = 0;
  const std::vector<std::uint8_t> white(4 * 4, 255);
  glGenTextures(1, &picture);
  glBindTexture(GL_TEXTURE_2D, picture);
  SetPictureSampling(true);
  // 2 x 2 is the smallest square that has a second mipmap level.
  UploadMipmappedRgba(2, 2, white.data(), levels_);
  for (const bool clipped : {false, true}) {
    if (clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, 1, 1);
    }
    for (const GLuint texture : {white_, picture}) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &picture);
  // Only the first four vertices were overwritten; the minimum keeps the copy from reading past a
  // shorter batch.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(std::min(batchBytes, sizeof quad)),
                  batch.vertices().data());
}

}  // namespace eng
