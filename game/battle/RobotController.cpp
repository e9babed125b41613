/*
 * Runs one fighting robot from assembly to knock-out, with IsPlayer choosing between the two
 * sides. OnStart launches two routines side by side: one mounts a part per frame, the other takes
 * the opponent's head joint as LookTarget, waits, then sets _isBattle, which gates walking and
 * gait. After that the frame update advances the leg phases and limits x, while the physics step
 * poses the legs and pushes the body. Punch routines move one arm at a time, and SwingStep opens
 * CanAttack for part of the way out. A contact in that window reaches DoDamage, and Death ends it
 * all.
 */
#include "game/battle/RobotController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameController.h"
#include "game/core/IRobotBlueprint.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/core/RobotPartKind.h"
#include "game/core/SceneLookup.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
// The rival's swings are heard a little under the player's own.
constexpr float kRivalPunchVolume = 0.7f;

float FrameTime(const eng::Component& c) { return c.engine().time().deltaTime; }
float PhysicsStep(const eng::Component& c) { return c.engine().time().fixedDeltaTime; }

// Turns `t` part of the way towards looking at `target`, world up kept up.
void TurnTowards(eng::Transform& t, const eng::Vec3& target, float factor) {
  const eng::Quat look = eng::LookRotation(target - t.position(), eng::kUp);
  // The clamp keeps a long frame from turning past the target. Callers pass rate times time:
  // kAimRate 4 and a 0.02 s step give 0.08 of the way.
  t.SetRotation(eng::Nlerp(t.rotation(), look, std::clamp(factor, 0.0f, 1.0f)));
}

// The part a joint holds, which the poses and the gait act on; null before assembly.
eng::Transform* Held(const eng::Transform& joint) { return joint.childCount() > 0 ? &joint.GetChild(0) : nullptr; }

// Head first: a part is initialised as the kind it is, whatever joint it sits on.
template <class Kind>
bool InitAs(eng::SceneObject& part, int meshIndex) {
  Kind* kind = part.GetComponent<Kind>();
  // False leaves the part untouched, so Mount can try the next kind.
  if (!kind) return false;
  kind->Init(meshIndex);
  kind->InitOnBattle();
  return true;
}

}  // namespace

void RobotController::Fields(eng::FieldVisitor& v) {
  // The shipped robots walk at 4 to 20. Two robots slower than 1 take minutes to meet; far past
  // 50 a push throws a robot out of the ring and no punch lands.
  v.Field("_maxSpeed", _maxSpeed, eng::FieldRange{1.0, 50.0});
  // The place in the list is the joint's role: 0 and 1 are arms, 2 and 3 legs, 4 the head.
  // Reordered data would put the gait and the punches on the wrong limbs.
  v.Field("_joints", _joints);
  v.Field("_parts", _parts);
  v.Field("_armCurve", _armCurve);
  v.Field("_tapToPunchObject", _tapToPunchObject);
  // Decides where the parts come from, what steers the robot, which way it pushes and which health
  // entry is its own.
  v.Field("IsPlayer", IsPlayer);
}

// Hands out the joint, not the part on it, so BattleStart can take it as LookTarget before any
// part is mounted.
eng::Transform* RobotController::GetHead() const {
  return _joints.size() > kHeadJoint ? _joints[kHeadJoint].Get() : nullptr;
}

RobotController* RobotController::OfSide(eng::Engine& engine, bool isPlayer) {
  RobotController* found = nullptr;
  eng::ForEachLive<RobotController>(engine, [&](RobotController& robot) {
    if (!found && robot.IsPlayer == isPlayer) found = &robot;
  });
  return found;
}

eng::Transform& RobotController::Joint(std::size_t index) const {
  // Throws where GetHead would return null: arms and legs are required, and a short list must stop
  // with a message, not read past the vector.
  if (index >= _joints.size())
    throw std::out_of_range("RobotController on '" + object().name() + "' has " + std::to_string(_joints.size()) +
                            " _joints, needs 5: arm0, arm1, leg0, leg1, head");
  return _joints[index].Checked();
}

// ---- first activation and assembly

void RobotController::OnStart() {
  _rigidbody = GetComponent<eng::RigidBody>();
  // BattleStart does not wait for assembly to finish, so code that acts on parts has to cope with
  // an empty joint, as Held does by returning null.
  StartRoutine(IsPlayer ? SpawnMemedParts() : SpawnRandomParts());
  _joystick = eng::Joystick::Find(engine());
  StartRoutine(BattleStart());
}

eng::Routine RobotController::SpawnMemedParts() {
  for (std::size_t i = 0; i < _joints.size(); ++i) {
    // Looked up again for each joint, so no reference into the blueprint is used after a frame's
    // wait. Slot i of the layout fills joint i.
    const IRobotBlueprint::MemedParts& layout =
        RequireInScenes<IRobotBlueprint>(engine(), "ConstructorManager").BuiltRobot();
    if (i >= layout.size() || !layout[i])
      throw std::runtime_error("the board holds no part for joint " + std::to_string(i) +
                               ": the battle starts only once every joint is filled");
    Mount(i, layout[i]->Prefab, layout[i]->MeshIndex);
    co_await eng::WaitFrame{};
  }
  // Comes after the loop because Held finds no arm, and the pose is skipped, until the joints have
  // their parts.
  RestArms();
}

eng::Routine RobotController::SpawnRandomParts() {
  for (std::size_t i = 0; i < _joints.size(); ++i) {
    if (_parts.empty())
      throw std::runtime_error("RobotController on '" + object().name() +
                               "': _parts is empty, the rival has nothing to build with");
    // Each joint draws on its own, so one template can come up several times and its kind need not
    // match the joint.
    const int pick = engine().random().Range(0, static_cast<int>(_parts.size()));
    Mount(i, _parts[static_cast<std::size_t>(pick)], -1);
    co_await eng::WaitFrame{};
  }
  RestArms();
}

void RobotController::Mount(std::size_t index, const eng::TemplateRef& prefab, int meshIndex) {
  eng::Transform& joint = Joint(index);
  if (!prefab)
    throw std::runtime_error("no part template for joint " + std::to_string(index) + " of '" + object().name() + "'");
  eng::SceneObject& part = eng::Instantiate(engine(), *prefab, &joint);
  eng::Transform& t = part.transform();
  t.SetLocalPosition(eng::Vec3(0.0f));
  // A world rotation along the joint's forward. For the head the next line overwrites it with a
  // fixed local pitch, so the two must stay in this order.
  t.SetRotation(eng::LookRotation(joint.forward(), eng::kUp));
  if (index == kHeadJoint) t.SetLocalRotation(eng::Euler(-90.0f, 0.0f, 0.0f));
  // Stops at the first kind found; a part with none of the three stays mounted but uninitialised.
  if (!InitAs<HeadComponent>(part, meshIndex) && !InitAs<ArmComponent>(part, meshIndex))
    InitAs<LegComponent>(part, meshIndex);
}

void RobotController::RestArms() {
  if (eng::Transform* arm = Held(Joint(0))) arm->SetLocalEulerAngles({0.0f, 90.0f, -180.0f});
  if (eng::Transform* arm = Held(Joint(1))) arm->SetLocalEulerAngles({0.0f, -90.0f, -180.0f});
}

eng::Routine RobotController::BattleStart() {
  // Done before the delay because aiming is not gated by _isBattle: head and arms already turn to
  // the opponent while the countdown runs.
  eng::ForEachLive<RobotController>(engine(), [this](RobotController& other) {
    if (&other != this) LookTarget = other.GetHead();
  });
  co_await eng::WaitSeconds{kStartDelay};
  StartRoutine(PunchTutorialSequence());
  _isBattle = true;
  if (!IsPlayer) StartRivalPunch(_armIndexer);
}

// ---- every frame

void RobotController::OnFrame() {
  if (_isBattle) {
    if (IsPlayer)
      PlayerFrame(FrameTime(*this));
    else
      RivalFrame(FrameTime(*this));
  }
  HeadControll();
}

float RobotController::JoystickX() const {
  const eng::Joystick* stick = _joystick.Get();
  return stick ? stick->Direction().x : 0.0f;
}

// Death unparents the joints, so a null parent means the opponent fell apart. Callers rely on true
// here to use LookTarget and its parent without further checks.
bool RobotController::OpponentStanding() const {
  const eng::Transform* target = LookTarget.Get();
  return target && target->parent();
}

void RobotController::ClampX(float lo, float hi) {
  eng::Vec3 p = transform().position();
  const float x = std::clamp(p.x, lo, hi);
  if (x == p.x) return;  // already inside: nothing to write
  p.x = x;
  transform().SetPosition(p);
}

void RobotController::PlayerFrame(float dt) {
  const float d = JoystickX();
  // The share of the gap closed this frame, capped at 1 so a long frame cannot overshoot. With
  // _maxSpeed 5, full stick and dt 0.016 the share is 0.08, and _speed goes from 0 to 0.4. It
  // drives the leg phases; Movement pushes from the raw stick.
  const float t = std::clamp(kSpeedEase * dt, 0.0f, 1.0f);
  _speed = _speed + (_maxSpeed * d - _speed) * t;
  _sinTicker0 -= dt * _speed;
  _sinTicker1 += _speed * dt;
  // The player keeps to the low-x side: with the rival's head joint at x 3 it gets no further than
  // 2.75. RivalFrame mirrors this.
  if (OpponentStanding()) ClampX(-kClampReach, LookTarget->position().x - kClampGap);
  // A tap during a swing is dropped, not queued.
  if (engine().System<eng::Input>().PointerWentDown() && !_attackCoroutine.IsRunning())
    _attackCoroutine = StartRoutine(PlayersAttackCycle(_armIndexer % 2));
}

void RobotController::RivalFrame(float dt) {
  const float k = CloseDistanceSpeedLimiter();
  // No easing here: the limiter scales the phase directly, so the rival's legs stop once no
  // opponent stands.
  _sinTicker0 -= k * _maxSpeed * dt;
  _sinTicker1 += k * _maxSpeed * dt;
  if (OpponentStanding()) ClampX(LookTarget->position().x + kClampGap, kClampReach);
}

void RobotController::HeadControll() {
  const eng::Transform* target = LookTarget.Get();
  eng::Transform* head = _head();
  // Needs only the target, not its parent, so the head goes on following the opponent's head joint
  // after it has come off.
  if (!target || !head) return;
  TurnTowards(*head, target->position(), kAimRate * FrameTime(*this));
}

float RobotController::CloseDistanceSpeedLimiter() const {
  if (!OpponentStanding()) return 0.0f;
  // At 2 units the result is 2 / 5 = 0.4; from 5 units on it stays 1.
  const float d = glm::distance(transform().position(), LookTarget->parent()->position());
  return std::min(d / kSlowDownDistance, 1.0f);
}

// ---- every physics step

void RobotController::OnPhysicsStep() {
  if (OpponentStanding()) {
    const eng::Vec3 frame = LookTarget->parent()->position();
    // Turns the arm joints, while ArmPose moves the parts below them in local space, so aiming and
    // swinging combine without overwriting each other.
    for (eng::Transform* arm : _arms()) TurnTowards(*arm, frame, kAimRate * PhysicsStep(*this));
  }
  if (!_isBattle) return;
  LegsControll();
  Movement();
}

void RobotController::LegsControll() {
  const auto legs = _legs();
  eng::Transform* leg0 = Held(*legs[0]);
  eng::Transform* leg1 = Held(*legs[1]);
  if (!leg0 || !leg1) return;
  const float a = _sinTicker0, b = _sinTicker1;
  // The phases run in opposite directions, so the 30 degree pitches mirror each other. About y,
  // leg 0 sweeps between -90 and 0 and leg 1 between 0 and 90; at phase 0 they stand at -90 and 0.
  leg0->SetLocalEulerAngles({30.0f * std::sin(a), -90.0f * (0.5f * std::cos(a) + 0.5f), 0.0f});
  leg1->SetLocalEulerAngles({30.0f * std::sin(b), -90.0f * (0.5f * std::cos(b) - 0.5f), 0.0f});
}

void RobotController::Movement() {
  eng::RigidBody& body = _rigidbody.Checked();
  // Scaling by the step keeps the push per second independent of its length. With _maxSpeed 5 and
  // a 0.02 s step, full stick gives 0.1, and the rival at full pace 0.75 of that, 0.075, towards
  // low x.
  const float step = PhysicsStep(*this);
  if (IsPlayer)
    body.AddImpulse({JoystickX() * _maxSpeed * step, 0.0f, 0.0f});
  else
    body.AddImpulse({-kRivalPush * CloseDistanceSpeedLimiter() * _maxSpeed * step, 0.0f, 0.0f});
  body.AddImpulse({0.0f, -kDownPush * step, 0.0f});
}

// ---- punches

float RobotController::FarShoulderLead(int index) const {
  if (!OpponentStanding()) return 0.0f;
  const eng::Vec3 opponent = LookTarget->parent()->position();
  // Shoulders 3.0 and 2.4 away give the far arm a lead of 0.6 and the near one 0. The index must
  // be 0 or 1, since 1 - index names the other arm.
  const float mine = glm::distance(Joint(static_cast<std::size_t>(index)).position(), opponent);
  const float other = glm::distance(Joint(static_cast<std::size_t>(1 - index)).position(), opponent);
  return std::max(mine - other, 0.0f);
}

void RobotController::ArmPose(int index, float progress) {
  eng::Transform* arm = Held(Joint(static_cast<std::size_t>(index)));
  if (!arm) return;
  const float c = _armCurve.Evaluate(progress);
  // The arms mirror each other: with the curve at 1, arm 0 goes from 90 to -30 degrees and arm 1
  // from -90 to 30.
  if (index == 0)
    arm->SetLocalEulerAngles({0.0f, 90.0f - kSwingDegrees * c, -180.0f});
  else
    arm->SetLocalEulerAngles({0.0f, kSwingDegrees * c - 90.0f, 180.0f});
  // The robots stand side by side, so one shoulder is a body's width further from the rival
  // and an arm swung from there would end in front of its own chest. That arm thrusts out
  // towards the rival (its joint's forward) by the shoulders' difference, all of it by the
  // time the hit window opens, so both fists reach as far; at rest every arm sits on its joint.
  const float thrust = std::min(progress / kHitWindow, 1.0f);
  arm->SetLocalPosition(eng::Vec3(0.0f, 0.0f, FarShoulderLead(index) * thrust));
}

bool RobotController::SwingStep(int index, Swing& swing, float outRate, float backRate) {
  if (swing.out) {
    if (swing.progress < 1.0f) {
      // Set before progress moves on. At rate 8 with 0.02 s steps progress runs 0, 0.16, 0.32,
      // 0.48, 0.64, 0.80, 0.96, so the window is open for the last three.
      CanAttack = swing.progress > kHitWindow && !_justAttacked;
      ArmPose(index, swing.progress);
      swing.progress += outRate * PhysicsStep(*this);
      return true;
    }
    // Falls through, so the return begins in this same step, and a fist on its way back finds
    // CanAttack false.
    swing.out = false;
    CanAttack = false;
  }
  if (swing.progress <= 0.0f) {
    ArmPose(index, 0.0f);  // home exactly: a far arm's thrust is taken back in full
    return false;
  }
  ArmPose(index, swing.progress);
  swing.progress -= backRate * PhysicsStep(*this);
  return true;
}

void RobotController::PlayPunchSound(float volume) const {
  const GameController* game = GameController::Instance(engine());
  if (game && game->CurrentGameState() == GameController::GameState::FightingState)
    PlaySound(*this, sounds::kPunch, volume);
}

eng::Routine RobotController::PlayersAttackCycle(int index) {
  // Lifts the one-hit limit that DoDamage sets; without this, no punch after the first hit would
  // land.
  _justAttacked = false;
  _swingingArm = index;
  PlayPunchSound(1.0f);
  co_await eng::WaitFrame{};
  for (Swing swing; SwingStep(index, swing, kPlayerSwing, kPlayerSwing);) co_await eng::WaitPhysicsStep{};
  _swingingArm = -1;
  _attackCoroutine.Clear();
  // Moves on only after a whole punch, so the next tap swings the other arm.
  ++_armIndexer;
}

eng::Routine RobotController::ArmsControll(int index) {
  _justAttacked = false;
  _swingingArm = index;
  PlayPunchSound(kRivalPunchVolume);
  co_await eng::WaitFrame{};
  // Out takes about a third of a second and back one second; with the pause that makes roughly 1.8
  // s a punch. The chain goes on until Death stops the routines.
  for (Swing swing; SwingStep(index, swing, kRivalSwingOut, kRivalSwingBack);) co_await eng::WaitPhysicsStep{};
  _swingingArm = -1;
  ++_armIndexer;
  co_await eng::WaitSeconds{kRivalPause};
  StartRivalPunch(_armIndexer % 2);
}

// Not a call back into ArmsControll itself: clang counts that as endless recursion, though a
// routine only starts its successor and returns.
void RobotController::StartRivalPunch(int index) { StartRoutine(ArmsControll(index)); }

eng::Routine RobotController::PunchTutorialSequence() {
  if (_tapToPunchObject) _tapToPunchObject->SetActive(true);
  co_await eng::WaitSeconds{kHintTime};
  // Tested again because the object may have gone or been hidden during the wait.
  if (_tapToPunchObject && _tapToPunchObject->activeSelf()) _tapToPunchObject->SetActive(false);
}

// ---- hits

bool RobotController::IsSwingingFist(const eng::Collider* collider) const {
  if (!collider || _swingingArm < 0) return false;
  const eng::Transform* fist = Held(Joint(static_cast<std::size_t>(_swingingArm)));
  // Compares the exact transform, so a collider on a child of the part does not count as the fist.
  return fist && &collider->transform() == fist;
}

// One punch, one hit: several pairs can begin touching in the step the fist lands (the fist
// on the body and on an arm), and the first of them closes the window for the rest.
void RobotController::OnContact(const eng::Contact& contact) {
  if (!CanAttack || _justAttacked) return;
  if (!IsSwingingFist(contact.collider.Get())) return;
  if (GameController::Require(engine()).CurrentGameState() != GameController::GameState::FightingState) return;
  eng::RigidBody* other = contact.otherBody.Get();
  if (!other || &other->transform() == &transform()) return;
  DoDamage(*other);
  // Without a reported contact point the effect plays at the struck body's position.
  const eng::Vec3 at = contact.pointCount > 0 ? contact.points[0].point : other->transform().position();
  ParticleSpawnerController::Require(engine()).PlayBattleParticle(at);
}

void RobotController::DoDamage(eng::RigidBody& rb) {
  // Later contacts of this punch now stop at OnContact's first test, and SwingStep keeps CanAttack
  // false for the rest of the way out.
  _justAttacked = true;
  rb.AddImpulse({IsPlayer ? kKnockBack : -kKnockBack, 0.0f, 0.0f});
  // The struck robot blinks white and the picture jolts: felt, but no rule changes.
  rb.object().ForEachComponentInChildren<eng::MeshRenderer>([](eng::MeshRenderer& mesh) { mesh.Flash(kFlashTime); });
  if (eng::Camera* camera = eng::Camera::Main(engine())) camera->Shake(kShakeTime, kShakeMagnitude);
  PlaySound(*this, sounds::kPunchHit);
  // The side passed is the striker's: 0 when the player lands the hit, 1 when the rival does.
  BattleUIController::Require(engine()).OnDamage(IsPlayer ? 0 : 1, 1);
}

void RobotController::Death() {
  // Ends any swing and the rival's chain of punches, so nothing poses the arms while the pieces
  // fly.
  StopAllRoutines();
  _isBattle = false;
  std::vector<int>& hps = BattleUIController::Require(engine()).GetHPs();
  const std::size_t side = IsPlayer ? 0 : 1;
  // Only a side without health falls apart; a robot with health left just stops and is disabled
  // below.
  if (side < hps.size() && hps[side] <= 0) {
    const eng::Vec3 at = transform().position();
    ParticleSpawnerController::Require(engine()).PlayDeathParticle(at);
    PlaySound(*this, sounds::kKnockout);
    // Centred one unit under the root, so pieces above it are thrown upwards as well as apart.
    const eng::Explosion blast{kBlastForce, at - eng::kUp, kBlastRadius, 0.0f, eng::PushMode::Force};
    for (const eng::Ref<eng::Transform>& ref : _joints) {
      eng::Transform* joint = ref.Get();
      if (!joint) continue;
      // The joint leaves with its part still attached, from where it stood. Losing the parent is
      // also what turns the other robot's OpponentStanding false.
      joint->SetParent(nullptr, /*keepWorldPose=*/true);
      eng::SceneObject& piece = joint->object();
      eng::RigidBody* body = piece.GetComponent<eng::RigidBody>();
      if (!body) body = &piece.AddComponent<eng::RigidBody>();
      body->SetMass(kDebrisMass);
      body->SetInterpolate(true);
      body->AddExplosion(blast);
    }
  }
  SetEnabled(false);
}

}  // namespace game
