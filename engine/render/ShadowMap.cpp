#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace eng {
namespace {

constexpr float kSlopeBias = 1.0f;  // texels of depth per unit of a receiver's slope to the light

// Keeps the part of a segment inside every plane, given its ends' signed distances to
// them (positive inside); false when nothing is left.
bool ClipSegment(const float* d0, const float* d1, int planes, float& t0, float& t1) {
  t0 = 0.0f;
  t1 = 1.0f;
  for (int i = 0; i < planes; ++i) {
    const float a = d0[i], b = d1[i];
    if (a < 0.0f && b < 0.0f) return false;
    if (a < 0.0f)
      t0 = std::max(t0, a / (a - b));
    else if (b < 0.0f)
      t1 = std::min(t1, a / (a - b));
  }
  return t0 <= t1;
}

}  // namespace

bool ShadowMap::Fit(const Camera& camera, const RenderSettings& s, std::vector<DrawItem>& items) {
  lightViewProj_ = Mat4(1.0f);
  depthRange_ = 1.0f;
  texel_ = 0.0f;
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
  for (const DrawItem& it : items) {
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
        if (shape == 0)
          boxDistances(a, da), boxDistances(b, db);
        else
          viewDistances(a, da), viewDistances(b, db);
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
  const Vec2 texel = size / Vec2(static_cast<float>(width_), static_cast<float>(height_));
  const Vec2 centre = glm::floor(Vec2(lo + hi) * 0.5f / texel) * texel;
  const Vec2 bmin = centre - size * 0.5f, bmax = centre + size * 0.5f;

  float zmin = std::numeric_limits<float>::max(), zmax = hi.z;
  int casters = 0;
  for (DrawItem& it : items) {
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
  depthRange_ = zmax - zmin;
  texel_ = std::max(texel.x, texel.y);
  lightViewProj_ = glm::orthoLH_NO(bmin.x, bmax.x, bmin.y, bmax.y, zmin, zmax) * lightView;
  return true;
}

Mat4 ShadowMap::ShadowMatrix() const {
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  return bias * lightViewProj_;
}

Vec2 ShadowMap::Bias(float worldBias) const {
  // A sloped receiver drifts off the map's depth across the filter's texels, by its slope
  // times their size.
  return Vec2(std::max(worldBias, 0.0f) / depthRange_, kSlopeBias * texel_ / depthRange_);
}

namespace {
int SideFor(int screenPixels) {
  const int side =
      static_cast<int>(std::ceil(static_cast<float>(std::max(screenPixels, 1)) * ShadowMap::kTexelsPerPixel));
  return std::clamp(side, ShadowMap::kMinSize, ShadowMap::kMaxSize);
}
}  // namespace

void ShadowMap::SizeFor(int screenWidth, int screenHeight) {
  const int w = SideFor(screenWidth), h = SideFor(screenHeight);
  if (!texture_ || (w == width_ && h == height_)) return;
  width_ = w;
  height_ = h;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width_, height_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool ShadowMap::Create(int screenWidth, int screenHeight, std::string& error) {
  width_ = SideFor(screenWidth);
  height_ = SideFor(screenHeight);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width_, height_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  // Compared and blended by the sampler: each lookup is already a 2x2 filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void ShadowMap::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
}

}  // namespace eng
