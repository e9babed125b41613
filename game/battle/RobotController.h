#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "game/core/IRobot.h"

namespace eng {
class Joystick;
class Collider;
class RigidBody;
}  // namespace eng

namespace game {

// A fighting robot: it builds itself on its frame's five joints, slides along the battle
// axis towards its opponent, swings its legs, aims head and arms, punches, and falls apart
// when its side's health is gone.
class RobotController : public eng::Behaviour, public IRobot {
 public:
  static constexpr int kHeadJoint = 4;
  static constexpr float kStartDelay = 4.5f;  // the camera's opening plays meanwhile
  static constexpr float kClampGap = 0.25f;
  static constexpr float kClampReach = 100.0f;
  static constexpr float kSpeedEase = 5.0f;
  static constexpr float kAimRate = 4.0f;
  static constexpr float kRivalPush = 0.75f;
  static constexpr float kDownPush = 15.0f;
  static constexpr float kSlowDownDistance = 5.0f;
  static constexpr float kPlayerSwing = 8.0f;  // punch progress a second, out and back
  static constexpr float kRivalSwingOut = 3.0f;
  static constexpr float kRivalSwingBack = 1.0f;
  static constexpr float kRivalPause = 0.5f;
  static constexpr float kHitWindow = 0.5f;  // progress past which a contact lands
  static constexpr float kSwingDegrees = 120.0f;
  static constexpr float kKnockBack = 5.0f;
  static constexpr float kHintTime = 5.0f;
  static constexpr float kBlastForce = 5.0f;
  static constexpr float kBlastRadius = 5.0f;
  // A piece is a light shell once off the frame: the one-step blast force then throws it
  // clear of the body (a unit mass would barely move at 0.1 units a second).
  static constexpr float kDebrisMass = 0.04f;
  static constexpr float kFlashTime = 0.08f;
  static constexpr float kShakeTime = 0.12f;
  static constexpr float kShakeMagnitude = 0.06f;

  void Fields(eng::FieldVisitor& v) override;
  // The head joint, or null while the robot has no fifth joint.
  eng::Transform* GetHead() const override;
  // The first live robot of a side (the player's or the rival's), or null.
  static RobotController* OfSide(eng::Engine& engine, bool isPlayer);
  // Deals one hit to the robot that owns `rb`.
  void DoDamage(eng::RigidBody& rb);
  void Death();
  // The rival slows as it closes in: 0 with no opponent's frame to walk to, else the
  // distance to it over 5, at most 1.
  float CloseDistanceSpeedLimiter() const;

  // What the fight has reached, for the camera, the bot and tests.
  bool IsBattle() const { return _isBattle; }
  float Speed() const { return _speed; }
  float SinTicker0() const { return _sinTicker0; }
  float SinTicker1() const { return _sinTicker1; }
  int ArmIndexer() const { return _armIndexer; }
  bool Punching() const { return _attackCoroutine.IsRunning(); }

  eng::Ref<eng::Transform> LookTarget;
  bool IsPlayer = true;
  bool CanAttack = false;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnContact(const eng::Contact& contact) override;

 private:
  eng::Routine SpawnMemedParts();
  eng::Routine SpawnRandomParts();
  eng::Routine BattleStart();
  eng::Routine PlayersAttackCycle(int index);
  eng::Routine ArmsControll(int index);
  // The rival punches on its own: each punch starts the next after a pause.
  void StartRivalPunch(int index);
  eng::Routine PunchTutorialSequence();

  void Mount(std::size_t joint, const eng::TemplateRef& prefab, int meshIndex);
  void RestArms();
  void ArmPose(int index, float progress);
  // How much further from the opponent's frame arm joint `index` stands than the other arm
  // joint (0 for the nearer one, or with no opponent standing).
  float FarShoulderLead(int index) const;
  // Where a punch stands: going out (the hit window opens past kHitWindow), then coming back.
  struct Swing {
    float progress = 0.0f;
    bool out = true;
  };
  // One physics step of the punch with arm `index`; false once the arm is home (posed at
  // rest), so the routine waits a step exactly while this says true.
  bool SwingStep(int index, Swing& swing, float outRate, float backRate);
  // Heard only while the fight is on: a swing after the knock-out is the winner's flourish.
  void PlayPunchSound(float volume) const;
  // The collider is the punching arm's own part, not the body or another limb leaning in.
  bool IsSwingingFist(const eng::Collider* collider) const;
  void PlayerFrame(float dt);
  void RivalFrame(float dt);
  // Keeps x inside [lo, hi]; y and z stay as they are.
  void ClampX(float lo, float hi);
  // The opponent's head still sits on its robot: once it flew off as debris there is nothing
  // to keep a distance from.
  bool OpponentStanding() const;
  float JoystickX() const;
  void HeadControll();
  void LegsControll();
  void Movement();

  eng::Transform& Joint(std::size_t index) const;
  eng::Transform* _head() const { return GetHead(); }
  std::array<eng::Transform*, 2> _arms() const { return {&Joint(0), &Joint(1)}; }
  std::array<eng::Transform*, 2> _legs() const { return {&Joint(2), &Joint(3)}; }

  float _maxSpeed = 5.0f;
  std::vector<eng::Ref<eng::Transform>> _joints;
  std::vector<eng::TemplateRef> _parts;
  eng::Curve _armCurve;
  eng::Ref<eng::SceneObject> _tapToPunchObject;
  float _speed = 0.0f;
  float _sinTicker0 = 0.0f;
  float _sinTicker1 = 0.0f;
  eng::Ref<eng::Joystick> _joystick;
  eng::Ref<eng::RigidBody> _rigidbody;
  bool _justAttacked = false;
  int _armIndexer = 0;
  int _swingingArm = -1;  // the arm of the punch under way: only its part lands a hit
  bool _isBattle = false;
  eng::RoutineHandle _attackCoroutine;
};

}  // namespace game
