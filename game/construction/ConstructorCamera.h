#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/IBoardCamera.h"

namespace game {

// Flies the main camera from the run to its pose over the assembly board.
class ConstructorCamera : public eng::Behaviour, public IBoardCamera {
 public:
  static constexpr float kFlightTime = 1.0f;
  static constexpr float kFieldOfView = 85.0f;

  void Fields(eng::FieldVisitor& v) override;
  void MoveCameraToConstructor(const eng::Vec3& constructorPosition);
  // The flight to the level's board.
  void FlyToBoard() override;

  // Where the camera looks at the board from, for a board at `constructorPosition`.
  eng::Vec3 BuildingPosition(const eng::Vec3& constructorPosition) const {
    return constructorPosition + _offsetFromConstructor;
  }
  eng::Quat BuildingRotation() const { return eng::Euler(_rotation); }
  // The flight to the board is still under way.
  bool IsFlying() const { return flight_.IsActive(); }

 private:
  eng::Vec3 _offsetFromConstructor{0.0f};
  eng::Vec3 _rotation{20.0f, 0.0f, 0.0f};
  eng::TweenHandle flight_;
};

}  // namespace game
