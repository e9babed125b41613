#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class CameraClear { Sky, Color };

// A perspective camera looking along its object's +z (left-handed, +y up). The view is
// the whole screen (Engine::screen(), pixels from the lower-left).
class Camera final : public Component {
 public:
  std::string TypeName() const override { return "Camera"; }
  void Fields(FieldVisitor& v) override;

  // The first live camera marked main, or nullptr.
  static Camera* Main(Engine& engine);

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  void SetClipPlanes(float nearClip, float farClip);
  bool isMain() const { return isMain_; }
  void SetMain(bool main) { isMain_ = main; }
  CameraClear clearMode() const { return clear_; }
  void SetClearMode(CameraClear mode) { clear_ = mode; }
  const Color& backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }

  // Juice: shakes the picture for `duration` seconds (real time) by up to `magnitude`
  // units, fading out. Only the drawn view moves; the transform stays what the game set.
  void Shake(float duration, float magnitude);
  // The shake offset in world units right now (zero when not shaking).
  Vec3 ShakeOffset() const;

  // What is drawn: the view includes the shake offset.
  Vec3 ViewPosition() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  float aspect() const;

  // x, y in pixels from the lower-left; z the depth in front of the camera along its
  // forward axis (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The ray from the near plane through a screen point (pixels from the lower-left).
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }

 protected:
  void OnEnable() override;

 private:
  double Now() const;  // the engine's unscaled clock, 0 for a camera in a scene on its own

  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 200.0f;
  bool isMain_ = true;
  CameraClear clear_ = CameraClear::Sky;
  Color background_{0.49f, 0.78f, 0.95f, 1.0f};
  double shakeStart_ = 0.0;
  float shakeDuration_ = 0.0f;
  float shakeMagnitude_ = 0.0f;
};

// Tweens the camera's vertical field of view.
ValueTweener<float> TweenFieldOfView(Camera& camera, float to, float duration);

}  // namespace eng
