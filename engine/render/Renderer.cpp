#include "engine/render/Renderer.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/GlTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshProgram.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowMap.h"

namespace eng {
namespace {

constexpr int kInstanceStride = shaders::kInstanceFloats * static_cast<int>(sizeof(float));
// The shadow pass's depth offset, per unit of slope and constant. A software rasteriser
// compiles its triangle setup for these very values, so the warm-up draws with them too.
constexpr float kShadowOffsetSlope = 1.5f, kShadowOffsetUnits = 2.0f;

Vec3 Linear(const Color& c) { return Vec3(c) * Vec3(c); }

// The depth, culling and blending a pass draws with. Every pass sets all of it before
// drawing, so none of it carries over from the pass before.
struct PassState {
  bool depthTest = true;
  GLenum depthFunc = GL_LESS;
  bool depthWrite = true;
  bool cull = true;
  bool blend = false;
};

void Apply(const PassState& s) {
  auto set = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
  set(GL_DEPTH_TEST, s.depthTest);
  glDepthFunc(s.depthFunc);
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  set(GL_CULL_FACE, s.cull);
  if (s.cull) {
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our meshes wind outward with the standard cross product, in a left-handed world
  }
  set(GL_BLEND, s.blend);
}

}  // namespace

struct Renderer::Impl {
  Engine& engine;
  std::string error;
  RenderStats stats;
  EGLContext context = EGL_NO_CONTEXT;
  bool ready = false;
  bool failed = false;
  bool warnedNoContext = false;
  // Tells a mesh renderer's cached slot from a slot of an earlier context: counted here, since
  // the mesh renderers it draws belong to this renderer's engine alone.
  std::uint32_t contextsMade = 0;
  std::uint32_t epoch = 0;

  // Plain, textured, then the same two with shadows: a shader that may skip the shadow
  // lookups still pays for them on a software rasteriser, so shadowless frames get their own.
  MeshProgram programs[4];
  GLuint shadowProgram = 0;
  GLint shadowLightViewProj = -1;
  GLuint skyProgram = 0;
  GLint skyInverse = -1, skyTop = -1, skyHorizon = -1;
  GLuint instanceVbo = 0, skyVao = 0;
  ShadowMap shadowMap;
  ParticleDrawer particles;
  MeshCache meshes;
  TextureCache textures;
  DrawList draws;  // this frame's, kept between frames so that drawing does not allocate

  // What this frame's passes draw from, worked out once before them.
  struct Frame {
    const Camera* camera = nullptr;
    const RenderSettings* settings = nullptr;
    Mat4 projection{1.0f};
    bool shadows = false;
    MeshFrameUniforms uniforms;
  };

  explicit Impl(Engine& e) : engine(e), textures(e.log(), AssetsRootOf(e)) {}

  bool EnsureContext();
  bool Init();
  void WarmUp();
  void Release();

  void Render();
  void ClearScreen(const Camera* camera, const RenderSettings& s);
  Frame Prepare(const Camera& camera, const RenderSettings& s);
  void Gather(const Camera& camera, const Frustum& frustum);
  void ShadowPass(const Frame& f);
  void OpaquePass(const Frame& f);
  void SkyPass(const Frame& f);
  void TransparentPass(const Frame& f);
  void ParticlePass(const Frame& f);
  void LeaveStateForUi();

  const MeshProgram* MeshVariants(const Frame& f) const { return &programs[f.shadows ? 2 : 0]; }
  void DrawRuns(const std::vector<InstanceRun>& runs, const MeshProgram* variants, const MeshFrameUniforms* uniforms);
};

bool Renderer::Impl::EnsureContext() {
  const EGLContext current = eglGetCurrentContext();
  if (current == EGL_NO_CONTEXT) {
    if (!warnedNoContext) error = "no GL context is current: nothing is drawn";
    warnedNoContext = true;
    return false;
  }
  if (current == context) return ready;
  // A new context: names from the old one mean nothing here.
  meshes.Forget();
  textures.Forget();
  context = current;
  failed = false;
  ready = Init();
  if (!ready) {
    failed = true;
    engine.log().Error("renderer: " + error);
  }
  return ready;
}

bool Renderer::Impl::Init() {
  error.clear();
  if (epoxy_gl_version() < 30) {
    error = "needs OpenGL ES 3.0, the context offers " + std::to_string(epoxy_gl_version());
    return false;
  }
  for (int i = 0; i < 4; ++i)
    if (!programs[i].Build(i & 1, i & 2, error)) return false;
  shadowProgram = LinkGlProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!shadowProgram) return false;
  shadowLightViewProj = glGetUniformLocation(shadowProgram, "uLightViewProj");
  skyProgram = LinkGlProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!skyProgram) return false;
  skyInverse = glGetUniformLocation(skyProgram, "uInverseViewProj");
  skyTop = glGetUniformLocation(skyProgram, "uTop");
  skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
  if (!particles.Create(error)) return false;
  glGenBuffers(1, &instanceVbo);
  glGenVertexArrays(1, &skyVao);
  if (!shadowMap.Create(engine.screen().width, engine.screen().height, error)) return false;
  epoch = ++contextsMade;
  WarmUp();
  return true;
}

// A software rasteriser (llvmpipe, the machine's Mesa) compiles a program's code for the
// state it is first drawn with: tens of milliseconds for each program and pass, paid in
// whichever frame first shows a particle, a see-through mesh or a shadow, a level into
// play. Drawn once here, in every state a pass draws with, into one pixel the frame's clear
// then covers, they are all paid in the context's first frame instead.
void Renderer::Impl::WarmUp() {
  const int box = meshes.SlotFor(ShapeDesc{});
  float instance[shaders::kInstanceFloats] = {};
  for (int i = 0; i < 4; ++i) instance[i * 5] = 1.0f;  // an identity world matrix, white
  for (int i = 16; i < shaders::kInstanceFloats; ++i) instance[i] = 1.0f;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof instance, instance, GL_STREAM_DRAW);
  const std::vector<InstanceRun> one{InstanceRun{box, 0, 0, 1}};
  // A picture texture of the kind TextureCache makes, for the textured programs.
  GLuint picture = 0;
  const std::vector<std::uint8_t> white(4 * 4, 255);
  std::vector<std::uint8_t> levels;
  glGenTextures(1, &picture);
  glBindTexture(GL_TEXTURE_2D, picture);
  UploadMipmappedRgba(2, 2, white.data(), levels);
  SetPictureSampling(true);
  const std::vector<InstanceRun> textured{InstanceRun{box, picture, 0, 1}};
  const MeshFrameUniforms uniforms;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
  glViewport(0, 0, 1, 1);
  Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = true, .cull = true, .blend = false});
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowOffsetSlope, kShadowOffsetUnits);
  glUseProgram(shadowProgram);
  DrawRuns(one, nullptr, nullptr);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 1, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
  for (const bool blend : {false, true}) {
    Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = !blend, .cull = true, .blend = blend});
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const MeshProgram* variants : {&programs[0], &programs[2]}) {
      DrawRuns(one, variants, &uniforms);
      DrawRuns(textured, variants, &uniforms);
    }
  }
  Apply({.depthTest = true, .depthFunc = GL_LEQUAL, .depthWrite = false, .cull = false, .blend = false});
  glUseProgram(skyProgram);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = false, .cull = false, .blend = true});
  particles.WarmUp();

  glDeleteTextures(1, &picture);
  LeaveStateForUi();
  stats = RenderStats{};
}

void Renderer::Impl::Release() {
  if (!ready || eglGetCurrentContext() != context) return;  // gone with its context
  meshes.Release();
  textures.Release();
  glDeleteBuffers(1, &instanceVbo);
  glDeleteVertexArrays(1, &skyVao);
  shadowMap.Release();
  particles.Release();
  for (MeshProgram& p : programs) p.Release();
  for (GLuint p : {shadowProgram, skyProgram}) glDeleteProgram(p);
  ready = false;
}

void Renderer::Impl::Render() {
  stats = RenderStats{};
  const RenderSettings defaults;
  const RenderSettings* found = RenderSettings::Current(engine);
  const RenderSettings& settings = found ? *found : defaults;
  Camera* camera = Camera::Main(engine);
  // The frame, pass by pass. Each pass sets the depth, culling and blending it draws with
  // and binds what it samples, so none relies on what the one before left.
  ClearScreen(camera, settings);
  if (camera) {
    const Frame frame = Prepare(*camera, settings);
    ShadowPass(frame);
    OpaquePass(frame);
    SkyPass(frame);
    TransparentPass(frame);
    ParticlePass(frame);
  }
  LeaveStateForUi();
  // The UI pass comes next, from the UI system's render stage (created after this system).
  // It finds: the default framebuffer bound, the viewport on the whole screen, scissor off,
  // colour and depth writes on, depth test, culling, blending and polygon offset off, front
  // faces CCW, no program, vertex array or array buffer bound, no texture on units 0 and 1,
  // unit 0 active. These are GL's initial values, so a UI drawn in a context without a 3D
  // pass finds the same. Blend function, clear colour and pixel store are left as they
  // happen to be: whoever needs them sets them.
}

void Renderer::Impl::ClearScreen(const Camera* camera, const RenderSettings& s) {
  const Screen screen = engine.screen();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  const Color clear = camera && camera->clearMode() == CameraClear::Color ? camera->backgroundColor() : s.skyHorizon;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Culls and sorts the scene, fits the shadow map, uploads the instances and works out the
// uniforms every mesh pass shares.
Renderer::Impl::Frame Renderer::Impl::Prepare(const Camera& camera, const RenderSettings& s) {
  Frame f;
  f.camera = &camera;
  f.settings = &s;
  f.projection = camera.ProjectionMatrix();
  const Mat4 viewProj = f.projection * camera.ViewMatrix();
  Gather(camera, Frustum::From(viewProj));

  shadowMap.SizeFor(engine.screen().width, engine.screen().height);
  f.shadows = s.shadows && shadowMap.Fit(camera, s, draws.items());
  if (!f.shadows)
    for (DrawItem& it : draws.items()) it.casts = false;
  draws.Build();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const std::vector<float>& instances = draws.instances();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
  for (const InstanceRun& r : draws.opaque()) stats.meshInstances += r.count;
  for (const InstanceRun& r : draws.transparent()) stats.meshInstances += r.count;
  for (const InstanceRun& r : draws.casters()) stats.shadowCasters += r.count;
  for (const DrawItem& it : draws.items()) stats.culled += it.visible ? 0 : 1;

  MeshFrameUniforms& u = f.uniforms;
  u.viewProj = viewProj;
  u.shadowMatrix = shadowMap.ShadowMatrix();
  u.shadowBias = shadowMap.Bias(s.shadowBias);
  u.toSun = glm::length(s.sunDirection) > 1e-6f ? -glm::normalize(s.sunDirection) : Vec3(0, 1, 0);
  u.sunColor = Linear(s.sunColor) * s.sunIntensity;
  u.shadowTint = Linear(s.shadowColor);
  u.ambientSky = Linear(s.ambientSky) * s.ambientIntensity;
  u.ambientGround = Linear(s.ambientGround) * s.ambientIntensity;
  u.cameraPos = camera.ViewPosition();
  u.fogColor = Linear(s.fogColor);
  u.fog = Vec3(s.fogStart, 1.0f / std::max(s.fogEnd - s.fogStart, 1e-3f), Clamp01(s.fogDensity));
  return f;
}

void Renderer::Impl::Gather(const Camera& camera, const Frustum& frustum) {
  draws.Clear();
  const Vec3 camPos = camera.ViewPosition();
  const Vec3 camFwd = Forward(camera.transform().rotation());
  ForEachLive<MeshRenderer>(engine, [&](MeshRenderer& mr) {
    MeshRenderer* r = &mr;
    if (r->cachedEpoch != epoch || r->cachedMesh < 0) {
      r->cachedMesh = meshes.SlotFor(r->shape());
      r->cachedEpoch = epoch;
    }
    const GpuMesh& m = meshes[r->cachedMesh];
    DrawItem it;
    it.world = r->transform().LocalToWorld() * r->MeshMatrix();
    it.mesh = r->cachedMesh;
    const bool flash = r->flashing();
    it.color = flash ? r->flashColor() : r->color();
    it.emission = flash ? 1.0f : r->emission();
    const PictureTexture* tex = flash ? nullptr : textures.Get(r->picture());
    it.texture = tex ? tex->id : 0;
    it.centre = Vec3(it.world * Vec4(m.centre, 1.0f));
    const float scale =
        std::max({glm::length(Vec3(it.world[0])), glm::length(Vec3(it.world[1])), glm::length(Vec3(it.world[2]))});
    it.radius = m.radius * scale;
    const glm::mat3 basis(it.world);
    it.extent = glm::abs(basis[0]) * m.half.x + glm::abs(basis[1]) * m.half.y + glm::abs(basis[2]) * m.half.z;
    it.depth = glm::dot(it.centre - camPos, camFwd);
    it.visible = it.color.w > 0.0f && frustum.Sees(it.centre, it.radius);
    it.transparent = it.color.w < 0.999f;
    it.casts = r->castShadows() && !it.transparent;
    draws.Add(it);
  });
}

// The sun's depth from the casters that can reach the visible scene, into the shadow map.
void Renderer::Impl::ShadowPass(const Frame& f) {
  if (!f.shadows) return;
  stats.shadowPass = true;
  Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = true, .cull = true, .blend = false});
  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
  glViewport(0, 0, shadowMap.width(), shadowMap.height());
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowOffsetSlope, kShadowOffsetUnits);
  glUseProgram(shadowProgram);
  glUniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, &shadowMap.lightViewProj()[0][0]);
  DrawRuns(draws.casters(), nullptr, nullptr);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The screen back for the passes after.
  const Screen screen = engine.screen();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.width, screen.height);
}

// Solid meshes, nearest runs first, lit and shadowed.
void Renderer::Impl::OpaquePass(const Frame& f) {
  Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = true, .cull = true, .blend = false});
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
  DrawRuns(draws.opaque(), MeshVariants(f), &f.uniforms);
}

// After the opaque scene and at the far plane, so only the pixels nothing covered pay for it.
void Renderer::Impl::SkyPass(const Frame& f) {
  if (f.camera->clearMode() != CameraClear::Sky) return;
  Apply({.depthTest = true, .depthFunc = GL_LEQUAL, .depthWrite = false, .cull = false, .blend = false});
  glUseProgram(skyProgram);
  const Mat4 rotView = glm::mat4_cast(glm::conjugate(f.camera->transform().rotation()));
  const Mat4 inv = glm::inverse(f.projection * rotView);
  glUniformMatrix4fv(skyInverse, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(skyTop, 1, &f.settings->skyTop[0]);
  glUniform3fv(skyHorizon, 1, &f.settings->skyHorizon[0]);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// See-through meshes, farthest first, over everything solid and the sky.
void Renderer::Impl::TransparentPass(const Frame& f) {
  if (draws.transparent().empty()) return;
  Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = false, .cull = true, .blend = true});
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
  DrawRuns(draws.transparent(), MeshVariants(f), &f.uniforms);
}

// Camera-facing sprites, tested against the scene's depth but never writing it.
void Renderer::Impl::ParticlePass(const Frame& f) {
  Apply({.depthTest = true, .depthFunc = GL_LESS, .depthWrite = false, .cull = false, .blend = true});
  particles.Draw(*f.camera, engine, stats);
}

void Renderer::Impl::LeaveStateForUi() {
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  Apply({.depthTest = false, .depthFunc = GL_LESS, .depthWrite = true, .cull = false, .blend = false});
  glFrontFace(GL_CCW);
}

// One instanced call per run. With `variants` (untextured, textured) each run gets the
// program its texture needs, told the frame's uniforms when it becomes current; without,
// the caller's program draws them all.
void Renderer::Impl::DrawRuns(const std::vector<InstanceRun>& runs, const MeshProgram* variants,
                              const MeshFrameUniforms* uniforms) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const MeshProgram* current = nullptr;
  for (const InstanceRun& r : runs) {
    if (variants) {
      const MeshProgram& want = variants[r.texture ? 1 : 0];
      if (current != &want) {
        want.Use(*uniforms);
        current = &want;
      }
      if (r.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.texture);
      }
    }
    const GpuMesh& m = meshes[r.mesh];
    glBindVertexArray(m.vao);
    const std::size_t base = static_cast<std::size_t>(r.first) * kInstanceStride;
    for (GLuint a = 0; a < 5; ++a)
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<const void*>(base + a * 16));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, r.count);
    ++stats.drawCalls;
    stats.triangles += m.indexCount / 3 * r.count;
  }
}

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

Renderer::~Renderer() { impl_->Release(); }

void Renderer::RenderStage(Scene& /*scene*/) {
  if (!impl_->EnsureContext()) return;
  impl_->Render();
}

bool Renderer::ready() const { return impl_->ready; }
const std::string& Renderer::error() const { return impl_->error; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

const Renderer::Texture* Renderer::LoadPicture(const Picture& picture) {
  if (!impl_->EnsureContext()) return nullptr;
  return impl_->textures.Get(picture);
}

}  // namespace eng
