#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/run/Runner.h"

namespace eng {
class Camera;
class Collider;
class Joystick;
}  // namespace eng

namespace game {

// The runner the player steers: camera-relative joystick running on the navmesh with a
// smoothed speed; starts the run on the first touch; picks up, delivers and knocks down.
class PlayerController : public Runner {
 public:
  static constexpr float kTurnThreshold = 0.1f;  // squared deflection
  static constexpr float kSpeedUp = 10.0f;
  static constexpr float kSlowDown = 5.0f;

  PlayerController() : Runner(true) {}
  void Fields(eng::FieldVisitor& v) override;

  void Init() override;
  bool IsPlayersRunner() const override { return true; }
  int GetTeamIndex() const override { return _teamIndex; }
  void WarpToZero();

  float SpeedFactor() const { return _lSpeed; }

 protected:
  void OnFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void Movement();
  eng::Vec3 WorldJoystickDirection() const;
  eng::Vec3 CamLocalJoystickDirection() const;
  float LerpedSpeed(float target, float speed) const;
  void MovementAnimation();

  float _maxSpeed = 5.0f;
  eng::Ref<eng::Joystick> _joystick;
  eng::Ref<eng::Camera> _camera;
  float _lSpeed = 0.0f;
  int _teamIndex = 0;
};

}  // namespace game
