/*
 * Tweens its own object's transform to a pose offset from the board, and the main camera's field
 * of view along with it. FlyToBoard finds the board and hands its position to
 * MoveCameraToConstructor, which starts three tweens of equal length and easing. Only the position
 * tween's handle is kept, and IsFlying answers from it.
 */
#include "game/construction/ConstructorCamera.h"

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/construction/ConstructorManager.h"

namespace game {

void ConstructorCamera::Fields(eng::FieldVisitor& v) {
  // The board's rays reach kRayLength from the camera: from further off no drag would work.
  v.Field("_offsetFromConstructor", _offsetFromConstructor,
          eng::FieldRange{-ConstructorManager::kRayLength, ConstructorManager::kRayLength});
  v.Field("_rotation", _rotation, eng::FieldRange{-360.0, 360.0});
}

void ConstructorCamera::FlyToBoard() {
  eng::Ref<ConstructorManager> board(ConstructorManager::Instance(engine()));
  MoveCameraToConstructor(board->transform().position());
}

void ConstructorCamera::MoveCameraToConstructor(const eng::Vec3& constructorPosition) {
  eng::TweenRotation(transform(), BuildingRotation(), kFlightTime).SetEase(eng::Ease::OutCubic);
  flight_ =
      eng::TweenPosition(transform(), BuildingPosition(constructorPosition), kFlightTime).SetEase(eng::Ease::OutCubic);
  eng::Camera& main = *eng::Ref<eng::Camera>(eng::Camera::Main(engine()));
  eng::TweenFieldOfView(main, kFieldOfView, kFlightTime).SetEase(eng::Ease::OutCubic);
}

}  // namespace game
