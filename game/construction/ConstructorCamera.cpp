/*
 * Binds the camera's pose fields and flies the main camera to the board by tweening rotation,
 * position and field of view together.
 */
#include "game/construction/ConstructorCamera.h"

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"

namespace game {

void ConstructorCamera::Fields(eng::FieldVisitor& v) {
  v.Field("_offsetFromConstructor", _offsetFromConstructor);
  v.Field("_rotation", _rotation);
}

void ConstructorCamera::MoveCameraToConstructor(const eng::Vec3& constructorPosition) {
  eng::TweenRotation(transform(), BuildingRotation(), kFlightTime).SetEase(eng::Ease::OutCubic);
  // Only this handle is kept for IsFlying; it speaks for all three tweens because they share
  // kFlightTime.
  flight_ = eng::TweenPosition(transform(), BuildingPosition(constructorPosition), kFlightTime).SetEase(eng::Ease::OutCubic);
  eng::Camera& main = *eng::Ref<eng::Camera>(eng::Camera::Main());
  eng::TweenFieldOfView(main, kFieldOfView, kFlightTime).SetEase(eng::Ease::OutCubic);
}

}  // namespace game
