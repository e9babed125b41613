#include "engine/render/Renderer.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/GlProgram.h"
#include "engine/render/Camera.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"

namespace eng {
namespace {

// Fitted to the visible arena, 2048² gives texels of about two centimetres on a phone
// screen's worth of floor: shadow edges stay straight even at 1080x1920.
constexpr int kShadowSize = 2048;
constexpr float kSlopeBias = 1.0f;  // texels of depth per unit of a receiver's slope to the light
constexpr int kInstanceFloats = shaders::kInstanceFloats;
constexpr int kInstanceStride = kInstanceFloats * static_cast<int>(sizeof(float));
constexpr int kParticleFloats = 12;
constexpr int kParticleStride = kParticleFloats * static_cast<int>(sizeof(float));

std::uint32_t NextEpoch() {
  static std::uint32_t epoch = 0;
  return ++epoch;
}

Vec3 Linear(const Color& c) { return Vec3(c) * Vec3(c); }

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj, shadowMatrix, shadowMap, shadowBias, toSun, sunColor, shadowTint, ambientSky,
      ambientGround, cameraPos, fogColor, fog, texture;
  void Locate() {
    viewProj = glGetUniformLocation(id, "uViewProj");
    shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
    shadowMap = glGetUniformLocation(id, "uShadowMap");
    shadowBias = glGetUniformLocation(id, "uShadowBias");
    toSun = glGetUniformLocation(id, "uToSun");
    sunColor = glGetUniformLocation(id, "uSunColor");
    shadowTint = glGetUniformLocation(id, "uShadowTint");
    ambientSky = glGetUniformLocation(id, "uAmbientSky");
    ambientGround = glGetUniformLocation(id, "uAmbientGround");
    cameraPos = glGetUniformLocation(id, "uCameraPos");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fog = glGetUniformLocation(id, "uFog");
    texture = glGetUniformLocation(id, "uTexture");
  }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vec3 centre{0.0f};
  Vec3 half{0.0f};  // of the bounding box
  float radius = 0.0f;
};

// One mesh renderer's draw for this frame.
struct Item {
  Mat4 world;
  Color color;
  float emission;
  int mesh;
  GLuint texture;
  float depth;   // along the camera's forward axis
  Vec3 centre;   // world bounding sphere and box
  float radius;
  Vec3 extent;   // half size of the world box
  bool visible;
  bool casts;
  bool transparent;
};

// Where the shadow map lies and how coarse it is.
struct ShadowFit {
  Mat4 lightViewProj{1.0f};
  float depthRange = 1.0f;  // world units the map's depth spans
  float texel = 0.0f;       // world size of a texel, the larger side
};

struct Batch {
  int mesh;
  GLuint texture;
  int first;
  int count;
};

struct Frustum {
  Vec4 planes[6];
  bool Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
  static Frustum From(const Mat4& m) {
    Frustum f;
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
    return f;
  }
};

}  // namespace

struct Renderer::Impl {
  Engine& engine;
  std::string assetRoot = "assets";
  std::string error;
  RenderStats stats;
  EGLContext context = EGL_NO_CONTEXT;
  bool ready = false;
  bool failed = false;
  bool warnedNoContext = false;
  std::uint32_t epoch = 0;

  // Plain, textured, then the same two with shadows: a shader that may skip the shadow
  // lookups still pays for them on a software rasteriser, so shadowless frames get their own.
  MeshProgram programs[4];
  GLuint shadowProgram = 0;
  GLint shadowLightViewProj = -1;
  GLuint skyProgram = 0;
  GLint skyInverse = -1, skyTop = -1, skyHorizon = -1;
  GLuint particleProgram = 0;
  GLint particleViewProj = -1, particleRight = -1, particleUp = -1, particleSprite = -1;

  GLuint instanceVbo = 0, particleVbo = 0, quadVbo = 0, particleVao = 0, skyVao = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;

  std::vector<GpuMesh> meshes;
  std::map<ShapeKey, int> meshSlots;
  std::unordered_map<std::string, Texture> textures;  // id 0: failed to load

  // Per-frame scratch, kept between frames so that drawing does not allocate.
  std::vector<Item> items;
  std::vector<int> order;
  std::vector<Batch> opaque, casters, transparent;
  std::vector<float> instances;
  std::vector<std::pair<float, ParticleEffect*>> effects;
  std::vector<float> particleData;

  explicit Impl(Engine& e) : engine(e) {}

  bool EnsureContext();
  bool Init();
  void Release();
  int MeshFor(const ShapeDesc& desc);
  const Texture* Picture(const eng::Picture& p);
  void Render();
  void Gather(const Camera& camera, const Frustum& frustum);
  bool FitShadow(const Camera& camera, const RenderSettings& s, ShadowFit& fit);
  void BuildBatches(std::vector<Batch>& out, bool (*want)(const Item&), bool byDepthDescending, bool textureMatters);
  void DrawBatches(const std::vector<Batch>& batches, MeshProgram* program, MeshProgram** current,
                   const std::function<void(MeshProgram&)>& setup);
  void DrawParticles(const Camera& camera);
  void SetInstancePointers(int firstInstance);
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
  meshes.clear();
  meshSlots.clear();
  textures.clear();
  context = current;
  failed = false;
  ready = Init();
  if (!ready) {
    failed = true;
    Log::Error("renderer: " + error);
  }
  return ready;
}

bool Renderer::Impl::Init() {
  error.clear();
  if (epoxy_gl_version() < 30) {
    error = "needs OpenGL ES 3.0, the context offers " + std::to_string(epoxy_gl_version());
    return false;
  }
  const std::string header = "#version 300 es\n";
  for (int i = 0; i < 4; ++i) {
    const std::string defines = std::string(i & 1 ? "#define TEXTURED 1\n" : "") + (i & 2 ? "#define SHADOWS 1\n" : "");
    programs[i].id = LinkGlProgram(shaders::kMeshVertex, header + defines + shaders::kMeshFragment, error);
    if (!programs[i].id) return false;
    programs[i].Locate();
  }
  shadowProgram = LinkGlProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!shadowProgram) return false;
  shadowLightViewProj = glGetUniformLocation(shadowProgram, "uLightViewProj");
  skyProgram = LinkGlProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!skyProgram) return false;
  skyInverse = glGetUniformLocation(skyProgram, "uInverseViewProj");
  skyTop = glGetUniformLocation(skyProgram, "uTop");
  skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
  particleProgram = LinkGlProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!particleProgram) return false;
  particleViewProj = glGetUniformLocation(particleProgram, "uViewProj");
  particleRight = glGetUniformLocation(particleProgram, "uRight");
  particleUp = glGetUniformLocation(particleProgram, "uUp");
  particleSprite = glGetUniformLocation(particleProgram, "uSprite");

  glGenBuffers(1, &instanceVbo);
  glGenBuffers(1, &particleVbo);
  glGenBuffers(1, &quadVbo);
  glGenVertexArrays(1, &skyVao);
  glGenVertexArrays(1, &particleVao);
  const float quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Compared and blended by the sampler: each lookup is already a 2x2 filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  epoch = NextEpoch();
  return true;
}

void Renderer::Impl::Release() {
  if (!ready || eglGetCurrentContext() != context) return;  // gone with its context
  for (GpuMesh& m : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [path, t] : textures)
    if (t.id) glDeleteTextures(1, &t.id);
  const GLuint buffers[] = {instanceVbo, particleVbo, quadVbo};
  glDeleteBuffers(3, buffers);
  const GLuint vaos[] = {skyVao, particleVao};
  glDeleteVertexArrays(2, vaos);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteTextures(1, &shadowTexture);
  for (const MeshProgram& p : programs) glDeleteProgram(p.id);
  for (GLuint p : {shadowProgram, skyProgram, particleProgram}) glDeleteProgram(p);
  ready = false;
}

int Renderer::Impl::MeshFor(const ShapeDesc& desc) {
  const ShapeKey key = KeyOf(desc);
  auto it = meshSlots.find(key);
  if (it != meshSlots.end()) return it->second;
  const MeshData data = BuildMesh(desc);
  GpuMesh g;
  g.indexCount = static_cast<GLsizei>(data.indices.size());
  g.centre = (data.boundsMin + data.boundsMax) * 0.5f;
  g.half = (data.boundsMax - data.boundsMin) * 0.5f;
  g.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  meshes.push_back(g);
  const int slot = static_cast<int>(meshes.size()) - 1;
  meshSlots.emplace(key, slot);
  return slot;
}

const Renderer::Texture* Renderer::Impl::Picture(const eng::Picture& p) {
  if (p.empty()) return nullptr;
  auto it = textures.find(p.path);
  if (it != textures.end()) return it->second.id ? &it->second : nullptr;
  Texture& t = textures[p.path];  // a failure is remembered too: one error per picture
  if (p.path.find("..") != std::string::npos || p.path.front() == '/') {
    Log::Error("picture '" + p.path + "': must be a path inside " + assetRoot);
    return nullptr;
  }
  Bitmap img;
  std::string why;
  if (!LoadBitmapFile(assetRoot + "/" + p.path, img, why)) {
    Log::Error("picture '" + p.path + "': " + why);
    return nullptr;
  }
  // GL's first row is the bottom one.
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  for (int y = 0; y < img.height / 2; ++y)
    std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     img.rgba.begin() + static_cast<std::ptrdiff_t>((img.height - 1 - y) * row));
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  t.width = img.width;
  t.height = img.height;
  return &t;
}

void Renderer::Impl::Gather(const Camera& camera, const Frustum& frustum) {
  items.clear();
  const Vec3 camPos = camera.ViewPosition();
  const Vec3 camFwd = Forward(camera.transform().rotation());
  ForEachLive<MeshRenderer>(engine, [&](MeshRenderer& mr) {
    MeshRenderer* r = &mr;
    if (r->cachedEpoch != epoch || r->cachedMesh < 0) {
      r->cachedMesh = MeshFor(r->shape());
      r->cachedEpoch = epoch;
    }
    const GpuMesh& m = meshes[static_cast<std::size_t>(r->cachedMesh)];
    Item it;
    it.world = r->transform().LocalToWorld() * r->MeshMatrix();
    it.mesh = r->cachedMesh;
    const bool flash = r->flashing();
    it.color = flash ? r->flashColor() : r->color();
    it.emission = flash ? 1.0f : r->emission();
    const Texture* tex = flash ? nullptr : Picture(r->picture());
    it.texture = tex ? tex->id : 0;
    it.centre = Vec3(it.world * Vec4(m.centre, 1.0f));
    const float scale = std::max({glm::length(Vec3(it.world[0])), glm::length(Vec3(it.world[1])), glm::length(Vec3(it.world[2]))});
    it.radius = m.radius * scale;
    const glm::mat3 basis(it.world);
    it.extent = glm::abs(basis[0]) * m.half.x + glm::abs(basis[1]) * m.half.y + glm::abs(basis[2]) * m.half.z;
    it.depth = glm::dot(it.centre - camPos, camFwd);
    it.visible = it.color.w > 0.0f && frustum.Sees(it.centre, it.radius);
    it.transparent = it.color.w < 0.999f;
    it.casts = r->castShadows() && !it.transparent;
    items.push_back(it);
  });
}

// Orders the wanted items into instance runs of one mesh (and texture). Opaque runs go
// nearest first, so the depth test spares far pixels; transparent ones farthest first.
void Renderer::Impl::BuildBatches(std::vector<Batch>& out, bool (*want)(const Item&), bool farFirst, bool textureMatters) {
  out.clear();
  order.clear();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (want(items[i])) order.push_back(static_cast<int>(i));
  if (farFirst) {
    std::sort(order.begin(), order.end(), [&](int a, int b) { return items[a].depth > items[b].depth; });
  } else {
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const Item &x = items[a], &y = items[b];
      const GLuint tx = textureMatters ? x.texture : 0, ty = textureMatters ? y.texture : 0;
      if (tx != ty) return tx < ty;
      if (x.mesh != y.mesh) return x.mesh < y.mesh;
      return x.depth < y.depth;
    });
  }
  const std::size_t firstBatch = out.size();
  std::size_t runStart = 0;
  for (std::size_t k = 0; k <= order.size(); ++k) {
    const bool split = k == order.size() || (k > runStart && (items[order[k]].mesh != items[order[runStart]].mesh ||
                                                              (textureMatters && items[order[k]].texture != items[order[runStart]].texture)));
    if (!split) continue;
    if (k > runStart) out.push_back({items[order[runStart]].mesh, textureMatters ? items[order[runStart]].texture : 0,
                                     static_cast<int>(runStart), static_cast<int>(k - runStart)});
    runStart = k;
  }
  if (!farFirst) {
    // Nearest run first, so the depth test spares hidden pixels their shading; a run is
    // placed by the far side of its nearest member, so floors and ground under everything
    // come last. `first` still indexes `order` here.
    auto key = [&](const Batch& b) {
      const Item& it = items[order[b.first]];
      return it.depth + it.radius;
    };
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstBatch), out.end(),
              [&](const Batch& a, const Batch& b) { return key(a) < key(b); });
  }
  // Write the instances run by run; `first` becomes the instance index.
  for (Batch& b : out) {
    const int base = static_cast<int>(instances.size() / kInstanceFloats);
    instances.resize(instances.size() + static_cast<std::size_t>(b.count) * kInstanceFloats);
    float* dst = instances.data() + static_cast<std::size_t>(base) * kInstanceFloats;
    for (int k = 0; k < b.count; ++k) {
      const Item& it = items[order[b.first + k]];
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) *dst++ = it.world[col][row];
      *dst++ = it.color.x;
      *dst++ = it.color.y;
      *dst++ = it.color.z;
      *dst++ = it.color.w;
      *dst++ = it.emission;
      *dst++ = 0.0f;
      *dst++ = 0.0f;
      *dst++ = 0.0f;
    }
    b.first = base;
  }
}

namespace {

// Keeps the part of a segment inside every plane, given its ends' signed distances to
// them (positive inside); false when nothing is left.
bool ClipSegment(const float* d0, const float* d1, int planes, float& t0, float& t1) {
  t0 = 0.0f;
  t1 = 1.0f;
  for (int i = 0; i < planes; ++i) {
    const float a = d0[i], b = d1[i];
    if (a < 0.0f && b < 0.0f) return false;
    if (a < 0.0f) t0 = std::max(t0, a / (a - b));
    else if (b < 0.0f) t1 = std::min(t1, a / (a - b));
  }
  return t0 <= t1;
}

}  // namespace

bool Renderer::Impl::FitShadow(const Camera& camera, const RenderSettings& s, ShadowFit& fit) {
  Vec3 dir = s.sunDirection;
  if (glm::length(dir) < 1e-6f) dir = Vec3(-0.4f, -1.0f, 0.6f);
  dir = glm::normalize(dir);
  // The map's rows follow the camera's right axis, so edges square to the view (the
  // arena's walls, the near floor edge) lie along texel rows instead of stepping across them.
  const Quat q = camera.transform().rotation();
  const Mat4 lightView = glm::mat4_cast(glm::conjugate(LookRotation(dir, glm::cross(dir, Right(q)))));
  auto toLight = [&](const Vec3& p) { return Vec3(lightView * Vec4(p, 1.0f)); };

  // Where there is something to shade: the box around the visible receivers.
  Vec3 wmin(std::numeric_limits<float>::max()), wmax(-std::numeric_limits<float>::max());
  for (const Item& it : items) {
    if (!it.visible || it.transparent) continue;
    wmin = glm::min(wmin, it.centre - it.extent);
    wmax = glm::max(wmax, it.centre + it.extent);
  }
  if (wmin.x > wmax.x) return false;

  // The map covers the part of that box the camera sees within the shadow distance: the
  // corners of the box and of the view volume clipped by each other span it.
  const float nearD = camera.nearClip();
  const float farD = std::min(camera.farClip(), std::max(s.shadowDistance, nearD + 0.1f));
  const float ty = std::tan(glm::radians(camera.fieldOfView()) * 0.5f), tx = ty * camera.aspect();
  const Vec3 eye = camera.ViewPosition();
  const Quat toView = glm::conjugate(q);
  auto viewDistances = [&](const Vec3& p, float* d) {
    const Vec3 v = toView * (p - eye);
    d[0] = v.z - nearD;
    d[1] = farD - v.z;
    d[2] = tx * v.z - v.x;
    d[3] = tx * v.z + v.x;
    d[4] = ty * v.z - v.y;
    d[5] = ty * v.z + v.y;
  };
  auto boxDistances = [&](const Vec3& p, float* d) {
    for (int k = 0; k < 3; ++k) {
      d[2 * k] = p[k] - wmin[k];
      d[2 * k + 1] = wmax[k] - p[k];
    }
  };
  Vec3 corners[2][8];
  for (int i = 0; i < 8; ++i) {
    const float d = i & 1 ? farD : nearD;
    corners[0][i] = eye + q * Vec3((i & 2 ? tx : -tx) * d, (i & 4 ? ty : -ty) * d, d);
    corners[1][i] = Vec3(i & 1 ? wmax.x : wmin.x, i & 2 ? wmax.y : wmin.y, i & 4 ? wmax.z : wmin.z);
  }
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int shape = 0; shape < 2; ++shape)
    for (int i = 0; i < 8; ++i)
      for (int bit = 1; bit < 8; bit <<= 1) {
        if (i & bit) continue;
        const Vec3 &a = corners[shape][i], &b = corners[shape][i | bit];
        float da[6], db[6], t0, t1;
        if (shape == 0) boxDistances(a, da), boxDistances(b, db);
        else viewDistances(a, da), viewDistances(b, db);
        if (!ClipSegment(da, db, 6, t0, t1)) continue;
        for (const float t : {t0, t1}) {
          const Vec3 p = toLight(a + (b - a) * t);
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
  if (lo.x >= hi.x || lo.y >= hi.y) return false;

  // Grown in whole units and moved in whole texels: the map does not shimmer as the
  // camera glides.
  const Vec2 size = glm::ceil(Vec2(hi - lo) + 0.5f);
  const Vec2 texel = size / static_cast<float>(kShadowSize);
  const Vec2 centre = glm::floor(Vec2(lo + hi) * 0.5f / texel) * texel;
  const Vec2 bmin = centre - size * 0.5f, bmax = centre + size * 0.5f;

  float zmin = std::numeric_limits<float>::max(), zmax = hi.z;
  int casters = 0;
  for (Item& it : items) {
    if (!it.casts) continue;
    const Vec3 c = toLight(it.centre);
    if (c.x + it.radius < bmin.x || c.x - it.radius > bmax.x || c.y + it.radius < bmin.y || c.y - it.radius > bmax.y) {
      it.casts = false;  // cannot reach the map
      continue;
    }
    zmin = std::min(zmin, c.z - it.radius);
    zmax = std::max(zmax, c.z + it.radius);
    ++casters;
  }
  if (casters == 0) return false;
  zmin -= 0.5f;
  zmax += 0.5f;
  fit.depthRange = zmax - zmin;
  fit.texel = std::max(texel.x, texel.y);
  fit.lightViewProj = glm::orthoLH_NO(bmin.x, bmax.x, bmin.y, bmax.y, zmin, zmax) * lightView;
  return true;
}

void Renderer::Impl::SetInstancePointers(int firstInstance) {
  const std::size_t base = static_cast<std::size_t>(firstInstance) * kInstanceStride;
  for (GLuint a = 0; a < 5; ++a)
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<const void*>(base + a * 16));
}

void Renderer::Impl::DrawBatches(const std::vector<Batch>& batches, MeshProgram* program, MeshProgram** current,
                                 const std::function<void(MeshProgram&)>& setup) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  for (const Batch& b : batches) {
    if (program) {
      MeshProgram& want = program[b.texture ? 1 : 0];
      if (*current != &want) {
        setup(want);
        *current = &want;
      }
      if (b.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
      }
    }
    const GpuMesh& m = meshes[static_cast<std::size_t>(b.mesh)];
    glBindVertexArray(m.vao);
    SetInstancePointers(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
    ++stats.drawCalls;
    stats.triangles += m.indexCount / 3 * b.count;
  }
}

void Renderer::Impl::Render() {
  stats = RenderStats{};
  const Screen screen = engine.screen();
  const RenderSettings defaults;
  const RenderSettings* found = RenderSettings::Current();
  const RenderSettings& s = found ? *found : defaults;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  Camera* camera = Camera::Main();
  const Color clear = camera && camera->clearMode() == CameraClear::Color ? camera->backgroundColor() : s.skyHorizon;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  const Mat4 view = camera->ViewMatrix();
  const Mat4 proj = camera->ProjectionMatrix();
  const Mat4 viewProj = proj * view;
  const Frustum frustum = Frustum::From(viewProj);
  Gather(*camera, frustum);

  ShadowFit fit;
  const bool shadows = s.shadows && FitShadow(*camera, s, fit);
  if (!shadows)
    for (Item& it : items) it.casts = false;

  instances.clear();
  BuildBatches(opaque, [](const Item& it) { return it.visible && !it.transparent; }, false, true);
  BuildBatches(transparent, [](const Item& it) { return it.visible && it.transparent; }, true, true);
  BuildBatches(casters, [](const Item& it) { return it.casts; }, false, false);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
  for (const Batch& b : opaque) stats.meshInstances += b.count;
  for (const Batch& b : transparent) stats.meshInstances += b.count;
  for (const Batch& b : casters) stats.shadowCasters += b.count;
  for (const Item& it : items) stats.culled += it.visible ? 0 : 1;

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind outward with the standard cross product, in a left-handed world
  glDisable(GL_BLEND);

  if (shadows) {
    stats.shadowPass = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, &fit.lightViewProj[0][0]);
    DrawBatches(casters, nullptr, nullptr, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.width, screen.height);
  }

  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  const Mat4 shadowMatrix = bias * fit.lightViewProj;
  Vec3 sunDir = glm::length(s.sunDirection) > 1e-6f ? glm::normalize(s.sunDirection) : Vec3(0, -1, 0);
  const Vec3 camPos = camera->ViewPosition();
  const Vec3 fog(s.fogStart, 1.0f / std::max(s.fogEnd - s.fogStart, 1e-3f), Clamp01(s.fogDensity));
  auto setup = [&](MeshProgram& p) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
    glUniform1i(p.shadowMap, 1);
    glUniform1i(p.texture, 0);
    // A sloped receiver drifts off the map's depth across the filter's texels, by its slope
    // times their size.
    glUniform2f(p.shadowBias, std::max(s.shadowBias, 0.0f) / fit.depthRange, kSlopeBias * fit.texel / fit.depthRange);
    const Vec3 toSun = -sunDir;
    glUniform3fv(p.toSun, 1, &toSun[0]);
    const Vec3 sun = Linear(s.sunColor) * s.sunIntensity;
    glUniform3fv(p.sunColor, 1, &sun[0]);
    const Vec3 tint = Linear(s.shadowColor);
    glUniform3fv(p.shadowTint, 1, &tint[0]);
    const Vec3 sky = Linear(s.ambientSky) * s.ambientIntensity, ground = Linear(s.ambientGround) * s.ambientIntensity;
    glUniform3fv(p.ambientSky, 1, &sky[0]);
    glUniform3fv(p.ambientGround, 1, &ground[0]);
    glUniform3fv(p.cameraPos, 1, &camPos[0]);
    const Vec3 fogColor = Linear(s.fogColor);
    glUniform3fv(p.fogColor, 1, &fogColor[0]);
    glUniform3fv(p.fog, 1, &fog[0]);
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  MeshProgram* current = nullptr;
  glDepthFunc(GL_LESS);
  DrawBatches(opaque, &programs[shadows ? 2 : 0], &current, setup);

  if (camera->clearMode() == CameraClear::Sky) {
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    const Mat4 rotView = glm::mat4_cast(glm::conjugate(camera->transform().rotation()));
    const Mat4 inv = glm::inverse(proj * rotView);
    glUniformMatrix4fv(skyInverse, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(skyTop, 1, &s.skyTop[0]);
    glUniform3fv(skyHorizon, 1, &s.skyHorizon[0]);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
  }

  if (!transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    current = nullptr;
    DrawBatches(transparent, &programs[shadows ? 2 : 0], &current, setup);
  }

  DrawParticles(*camera);

  // Leave plain state for whoever draws next (the UI).
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CCW);
}

void Renderer::Impl::DrawParticles(const Camera& camera) {
  effects.clear();
  const Vec3 camPos = camera.ViewPosition();
  const Quat q = camera.transform().rotation();
  const Vec3 fwd = Forward(q);
  ForEachLive<ParticleEffect>(engine, [&](ParticleEffect& e) {
    if (e.aliveCount() > 0) effects.emplace_back(glm::dot(e.transform().position() - camPos, fwd), &e);
  });
  if (effects.empty()) return;
  std::sort(effects.begin(), effects.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  particleData.clear();
  for (auto& [depth, e] : effects) {
    const bool local = e->space == ParticleSpace::Local;
    const Mat4 m = local ? Compose(e->transform().position(), e->transform().rotation(), Vec3(1.0f)) : Mat4(1.0f);
    const std::size_t at = particleData.size();
    particleData.resize(at + e->aliveCount() * kParticleFloats);
    float* dst = particleData.data() + at;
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
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
               GL_STREAM_DRAW);
  glUseProgram(particleProgram);
  const Mat4 viewProj = camera.ViewProjection();
  glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, &viewProj[0][0]);
  const Vec3 right = Right(q), up = Up(q);
  glUniform3fv(particleRight, 1, &right[0]);
  glUniform3fv(particleUp, 1, &up[0]);
  glBindVertexArray(particleVao);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  std::size_t first = 0;
  for (auto& [depth, e] : effects) {
    if (e->blend == ParticleBlend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(particleSprite, static_cast<int>(e->sprite));
    const std::size_t base = first * kParticleStride;
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(base + 16));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(base + 32));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(e->aliveCount()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(e->aliveCount());
    first += e->aliveCount();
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
void Renderer::SetAssetRoot(std::string dir) {
  impl_->assetRoot = std::move(dir);
  if (impl_->ready && eglGetCurrentContext() == impl_->context)
    for (auto& [path, t] : impl_->textures)
      if (t.id) glDeleteTextures(1, &t.id);
  impl_->textures.clear();
}
const std::string& Renderer::assetRoot() const { return impl_->assetRoot; }

const Renderer::Texture* Renderer::LoadPicture(const Picture& picture) {
  if (!impl_->EnsureContext()) return nullptr;
  return impl_->Picture(picture);
}

}  // namespace eng
