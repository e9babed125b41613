#include "game/run/PlayerController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/core/GameController.h"

namespace game {

using State = GameController::GameState;

void PlayerController::Fields(eng::FieldVisitor& v) {
  // Slower than a unit a second the runner crawls while rivals take the field; faster than
  // 20 it crosses a part's pickup within one physics step and the stick is too twitchy to aim.
  v.Field("_maxSpeed", _maxSpeed, eng::FieldRange{1.0, 20.0});
  // The player's team is 0 and no other: only base 0 ends the run, and only with the player's
  // deliveries.
  v.Field("_teamIndex", _teamIndex, eng::FieldRange{0, 0});
}

void PlayerController::Init() {
  transform().SetPosition(SpawnPoint(engine(), 0).position() + eng::kUp);
  FindBody();
  _agent->SetSpeed(_maxSpeed);
  _joystick = eng::Joystick::Find(engine());
  _camera = eng::Camera::Main(engine());
  SpeedHash = eng::Animator::ParameterId("Speed");
}

void PlayerController::WarpToZero() {
  // Cleared along with the path, so the runner arrives standing and builds its speed up from zero.
  _lSpeed = 0.0f;
  _agent->ResetPath();
  _agent->Warp(eng::Vec3(0.0f));
}

void PlayerController::OnFrame() { Movement(); }

void PlayerController::Movement() {
  if (!_joystick) return;  // never initialised, or the stick is gone: no input at all
  GameController& game = GameController::Require(engine());
  if (game.CurrentGameState() == State::Start) {
    // The touch that starts the run does not move the runner yet.
    const eng::Vec2 stick = _joystick->Direction();
    if (glm::dot(stick, stick) > 0.0f) game.StartGame();
  } else if (!_isFallen) {
    const eng::Vec3 d = CamLocalJoystickDirection();
    const float s = glm::dot(d, d);
    if (s > kTurnThreshold) {
      _lSpeed = LerpedSpeed(s, kSpeedUp);
      transform().SetRotation(eng::LookRotation(d));
    } else {
      // A nudge inside the threshold only drifts while the speed dies away.
      _lSpeed = LerpedSpeed(0.0f, kSlowDown);
    }
    _agent->Move(d * (_maxSpeed * _lSpeed * engine().time().deltaTime));
  }
  MovementAnimation();
}

eng::Vec3 PlayerController::WorldJoystickDirection() const {
  const eng::Vec2 stick = _joystick->Direction();
  return {stick.x, 0.0f, stick.y};
}

eng::Vec3 PlayerController::CamLocalJoystickDirection() const {
  // Only the yaw is used: the camera's tilt would turn the direction out of the ground plane.
  const float yaw = _camera->transform().eulerAngles().y;
  return eng::Euler(0.0f, yaw, 0.0f) * WorldJoystickDirection();
}

float PlayerController::LerpedSpeed(float target, float speed) const {
  return _lSpeed + (target - _lSpeed) * std::clamp(engine().time().deltaTime * speed, 0.0f, 1.0f);
}

void PlayerController::MovementAnimation() { _animator->SetFloat(SpeedHash, _lSpeed); }

void PlayerController::OnTriggerEnter(eng::Collider& other) {
  if (_isFallen || GameController::Require(engine()).CurrentGameState() != State::RunningState) return;
  TakeOrDeliver(other);
}

}  // namespace game
