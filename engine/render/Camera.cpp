/*
 * Turns the camera's transform, lens and shake into view and projection matrices, and converts
 * between world points, screen points and rays. The shake is not stepped each frame: Shake stores
 * a start, a length and a strength, and ShakeOffset works the offset out from the clock on demand.
 * ViewMatrix and ScreenPointToRay both start from ViewPosition, so picking agrees with the shaken
 * picture.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
constexpr float kMinFieldOfView = 1.0f, kMaxFieldOfView = 179.0f;
constexpr float kMinClip = 1e-3f;
}  // namespace

void Camera::Fields(FieldVisitor& v) {
  v.Field("_fieldOfView", fieldOfView_, {kMinFieldOfView, kMaxFieldOfView});
  // The pick ray starts at the near plane: one past a metre starts it beyond what the phase
  // cameras frame up close (the board), and the level can no longer be built.
  v.Field("_nearClip", near_, {kMinClip, 1.0});
  v.Field("_farClip", far_, {kMinClip});
  v.Field("_isMain", isMain_);
  v.Enum("_clearMode", clear_, {{"Sky", 0}, {"Color", 1}});
  v.Color("_backgroundColor", background_);
}

Camera* Camera::Main(Engine& engine) {
  Camera* main = nullptr;
  // The visit runs on after a match; the `!main` test keeps the first one.
  ForEachLive<Camera>(engine, [&](Camera& c) {
    if (!main && c.isMain_) main = &c;
  });
  return main;
}

void Camera::OnEnable() {
  SetClipPlanes(near_, far_);  // data may still put the far plane at or before the near one
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
  // The near plane is settled first because the far plane is held against it: (0.5, 0.2) becomes
  // 0.5 and 0.501. Equal planes would make the projection divide by zero.
  near_ = std::max(nearClip, kMinClip);
  far_ = std::max(farClip, near_ + kMinClip);
}

double Camera::Now() const {
  Engine* e = enginePtr();
  return e ? e->time().unscaledTime : 0.0;
}

void Camera::Shake(float duration, float magnitude) {
  // A weaker shake does not cut short a stronger one still running.
  const float t = static_cast<float>(Now() - shakeStart_);
  // Compares what is left of the old shake, not its first strength: 0.4 over one second has 0.2
  // left halfway, so a new 0.1 is dropped and a new 0.3 takes over.
  if (t >= 0.0f && t < shakeDuration_ && shakeMagnitude_ * (1.0f - t / shakeDuration_) > magnitude) return;
  shakeStart_ = Now();
  shakeDuration_ = std::max(duration, 0.0f);
  shakeMagnitude_ = std::max(magnitude, 0.0f);
}

Vec3 Camera::ShakeOffset() const {
  if (shakeDuration_ <= 0.0f) return Vec3(0.0f);
  const float t = static_cast<float>(Now() - shakeStart_);
  if (t < 0.0f || t >= shakeDuration_) return Vec3(0.0f);
  const float fade = 1.0f - t / shakeDuration_;
  // Sums of unrelated sines: jittery but smooth, and the same on every run.
  const float x = std::sin(t * 97.0f) * 0.6f + std::sin(t * 151.0f + 1.3f) * 0.4f;
  // The weights 0.6 and 0.4 add up to 1, so neither axis exceeds the faded magnitude.
  const float y = std::sin(t * 113.0f + 0.7f) * 0.6f + std::sin(t * 173.0f + 2.1f) * 0.4f;
  const Quat q = transform().rotation();
  return (Right(q) * x + Up(q) * y) * (shakeMagnitude_ * fade);
}

Vec3 Camera::ViewPosition() const { return transform().position() + ShakeOffset(); }

Mat4 Camera::ViewMatrix() const {
  const Quat q = transform().rotation();
  // The conjugate of a unit quaternion is its inverse. The translation is multiplied on the right,
  // so a point is first moved relative to the camera and then turned.
  Mat4 view = glm::mat4_cast(glm::conjugate(q));
  return glm::translate(view, -ViewPosition());
}

float Camera::aspect() const {
  Engine* e = enginePtr();
  const Screen s = e ? e->screen() : Screen{};
  return s.height > 0 ? static_cast<float>(std::max(s.width, 1)) / static_cast<float>(s.height) : 1.0f;
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Engine* e = enginePtr();
  const Screen s = e ? e->screen() : Screen{};
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix() * view;
  float w = clip.w;
  // w is 0 for a point level with the camera. A tiny value of the same sign keeps the division
  // finite and the side unchanged.
  if (std::abs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
  const Vec2 ndc = Vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(s.width), (ndc.y * 0.5f + 0.5f) * static_cast<float>(s.height),
          view.z};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Engine* e = enginePtr();
  const Screen s = e ? e->screen() : Screen{};
  const float nx = 2.0f * screen.x / static_cast<float>(std::max(s.width, 1)) - 1.0f;
  const float ny = 2.0f * screen.y / static_cast<float>(std::max(s.height, 1)) - 1.0f;
  const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
  const Vec3 dirView(nx * t * aspect(), ny * t, 1.0f);  // depth 1 in view space
  const Quat q = transform().rotation();
  Ray r;
  // dirView has depth 1, so scaling it by near_ lands exactly on the near plane. It must not be
  // normalised before this, or rays off the centre would start short of the plane.
  r.origin = ViewPosition() + q * (dirView * near_);
  r.direction = glm::normalize(q * dirView);
  return r;
}

ValueTweener<float> TweenFieldOfView(Camera& camera, float to, float duration) {
  // Both lambdas keep this pointer, so the camera must be alive whenever they run.
  Camera* c = &camera;
  return TweenFloat(
      camera, [c] { return c->fieldOfView(); }, [c](float f) { c->SetFieldOfView(f); }, to, duration);
}

}  // namespace eng
