#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/IRunner.h"
#include "game/run/IDropable.h"

namespace eng {
class Animator;
class Camera;
class Collider;
class Joystick;
class NavAgent;
struct Contact;
}  // namespace eng

namespace game {

class PartContainerComponent;
struct RunnerState;

// The runner the player steers: camera-relative joystick running on the navmesh with a
// smoothed speed; starts the run on the first touch; picks up, delivers and knocks down.
class PlayerController : public eng::Behaviour, public IRunner, public IDropable {
 public:
  static constexpr float kTurnThreshold = 0.1f;  // squared deflection
  static constexpr float kSpeedUp = 10.0f;
  static constexpr float kSlowDown = 5.0f;

  void Fields(eng::FieldVisitor& v) override;

  void Init() override;
  bool IsPlayersRunner() const override { return true; }
  void LeaveField() override;
  eng::Transform& ObjectTransform() override { return transform(); }
  void Drop(const eng::Vec3& fallEndPoint) override;
  void Drop(const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop) override;
  int GetTeamIndex() const { return _teamIndex; }
  void WarpToZero();

  float SpeedFactor() const { return _lSpeed; }
  bool IsFallen() const { return _isFallen; }
  PartContainerComponent* PartContainer() const;

 protected:
  void OnFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnContact(const eng::Contact& contact) override;

 private:
  void Movement();
  eng::Vec3 WorldJoystickDirection() const;
  eng::Vec3 CamLocalJoystickDirection() const;
  float LerpedSpeed(float target, float speed) const;
  void MovementAnimation();
  // The knock-down, bump, pickup and delivery rules and the pick-up animation are the
  // rivals' too: they live in RunnerRules, fed with this runner's fields.
  RunnerState Rules();

  float _maxSpeed = 5.0f;
  eng::Ref<eng::NavAgent> _agent;
  eng::Ref<eng::Joystick> _joystick;
  eng::Ref<eng::Camera> _camera;
  eng::Ref<eng::Animator> _animator;
  eng::Ref<PartContainerComponent> _partContainer;
  int SpeedHash = 0;
  float _lSpeed = 0.0f;
  bool _isFallen = false;
  int _teamIndex = 0;
  eng::TweenHandle _pickUpPop;
  eng::TweenHandle _fallArc;
};

}  // namespace game
