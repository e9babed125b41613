#include "game/run/RunnerRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/data/Fields.h"

namespace game {

using eng::Animator;
using eng::BonePose;
using eng::Clamp01;
using eng::Euler;
using eng::FieldRange;
using eng::FieldVisitor;
using eng::Quat;
using eng::Transform;
using eng::Vec3;

namespace {
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

// Shapes over normalised time 0..1, scaled by the rig's angles. Made with the rig, not at a
// runner's first tumble or pick-up, so no frame of play builds them.
RunnerRig::RunnerRig()
    : fallShape_({{0.0f, 0.0f, 0.0f, 0.0f},
                  {0.3f, 1.0f, 0.0f, 0.0f},
                  {0.55f, 1.0f, 0.0f, 0.0f},
                  {1.0f, 0.0f, 0.0f, 0.0f}}),  // over, lying a moment, back up
      reachShape_({{0.0f, 0.0f, 0.0f, 0.0f},
                   {0.35f, 1.0f, 0.0f, 0.0f},
                   {0.8f, 0.0f, 0.0f, 0.0f}}),  // torso bends down to the load and straightens with it
      liftShape_(
          {{0.0f, 0.0f, 0.0f, 1.2f}, {0.35f, 0.5f, 1.6f, 1.6f}, {0.75f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}) {
}  // arms come up past the carry height, then settle on it

namespace {
// What a runner's body can show: a joint turns at most half a turn either way, a body about two
// units tall bobs and drops by less than its height, twenty strides or breaths a second are a
// blur already, and a tumble or pick-up longer than ten seconds strands the runner.
constexpr FieldRange kJointAngle{-180.0, 180.0};
constexpr FieldRange kRate{0.0, 20.0};
constexpr FieldRange kBodyLength{-2.0, 2.0};
constexpr FieldRange kMotionTime{0.0, 10.0};
}  // namespace

void RunnerRig::Fields(FieldVisitor& v) {
  v.Field("_hips", hipsName_);
  v.Field("_spine", spineName_);
  v.Field("_head", headName_);
  v.Field("_leftArm", leftArmName_);
  v.Field("_rightArm", rightArmName_);
  v.Field("_leftLeg", leftLegName_);
  v.Field("_rightLeg", rightLegName_);
  v.Field("_leftForearm", leftForearmName_);
  v.Field("_rightForearm", rightForearmName_);
  v.Field("_leftShin", leftShinName_);
  v.Field("_rightShin", rightShinName_);
  v.Field("_speedParameter", speedParameter_);
  v.Field("_fallTrigger", fallTrigger_);
  v.Field("_pickUpTrigger", pickUpTrigger_);
  v.Field("_carryLayer", carryLayer_, {1, Animator::kMaxLayers - 1});  // layer 0 is the base pose
  v.Field("_strideAngle", strideAngle_, kJointAngle);
  v.Field("_armSwingAngle", armSwingAngle_, kJointAngle);
  v.Field("_cycleRate", cycleRate_, kRate);
  v.Field("_kneeBend", kneeBend_, kJointAngle);
  v.Field("_elbowBend", elbowBend_, kJointAngle);
  v.Field("_leanAngle", leanAngle_, kJointAngle);
  v.Field("_twistAngle", twistAngle_, kJointAngle);
  v.Field("_bobHeight", bobHeight_, kBodyLength);
  v.Field("_breathRate", breathRate_, kRate);
  v.Field("_breathAngle", breathAngle_, kJointAngle);
  v.Field("_carryArmAngle", carryArmAngle_, kJointAngle);
  v.Field("_carryArmsIn", carryArmsIn_, kJointAngle);
  v.Field("_carryElbowBend", carryElbowBend_, kJointAngle);
  v.Field("_pickUpBend", pickUpBend_, kJointAngle);
  v.Field("_pickUpDuration", pickUpDuration_, kMotionTime);
  v.Field("_fallDuration", fallDuration_, kMotionTime);
  v.Field("_fallAngle", fallAngle_, kJointAngle);
  v.Field("_fallDrop", fallDrop_, kBodyLength);
  v.Field("_turnSpeed", turnSpeed_, FieldRange{0.0, 100000.0});
}

void RunnerRig::DeclareBones() {
  const std::string* names[BoneCount] = {&hipsName_,         &spineName_,    &headName_,     &leftArmName_,
                                         &rightArmName_,     &leftLegName_,  &rightLegName_, &leftForearmName_,
                                         &rightForearmName_, &leftShinName_, &rightShinName_};
  for (int i = 0; i < BoneCount; ++i) AddBone(*names[i], /*required=*/i < LeftForearm);
  speedId_ = Animator::ParameterId(speedParameter_);
  fallId_ = Animator::ParameterId(fallTrigger_);
  pickUpId_ = Animator::ParameterId(pickUpTrigger_);
}

void RunnerRig::DeclareParameters(Animator& animator) const {
  animator.AddParameter(speedParameter_);
  animator.AddParameter(fallTrigger_);
  animator.AddParameter(pickUpTrigger_);
}

void RunnerRig::ResetMotion() {
  runPhase_ = breathPhase_ = 0.0f;
  fallTime_ = pickUpTime_ = -1.0f;
  if (turning_) transform().SetLocalRotation(restRotation_);
  turning_ = false;
}

void RunnerRig::Turn(float dt) {
  const Transform* parent = transform().parent();
  if (turnSpeed_ <= 0.0f || !parent) return;
  const float heading = parent->eulerAngles().y;
  if (!turning_) {
    restRotation_ = transform().localRotation();
    facing_ = heading;
    turning_ = true;
  }
  auto wrap = [](float degrees) { return std::remainder(degrees, 360.0f); };  // into [-180, 180]
  const float step = turnSpeed_ * dt;
  facing_ = wrap(facing_ + std::clamp(wrap(heading - facing_), -step, step));
  transform().SetLocalRotation(Euler(0.0f, wrap(facing_ - heading), 0.0f) * restRotation_);
}

void RunnerRig::Animate(Animator& animator, float dt) {
  Turn(dt);
  const float speed = animator.GetFloat(speedId_);
  const float s = std::isfinite(speed) ? std::clamp(speed, 0.0f, 1.0f) : 0.0f;  // a bad speed must not wreck the model
  // Short quick steps when slow, long ones at full speed.
  runPhase_ = std::fmod(runPhase_ + cycleRate_ * (0.5f + 0.5f * s) * dt, 1.0f);
  breathPhase_ = std::fmod(breathPhase_ + breathRate_ * dt, 1.0f);
  auto advance = [dt](float& t, bool fired, float duration) {
    if (fired) t = 0.0f;
    if (t < 0.0f) return;
    t += dt;
    if (t >= duration) t = -1.0f;
  };
  advance(fallTime_, animator.ConsumeTrigger(fallId_), fallDuration_);
  advance(pickUpTime_, animator.ConsumeTrigger(pickUpId_), pickUpDuration_);

  BonePose p[BoneCount];
  const float sinP = std::sin(kTwoPi * runPhase_), cosP = std::cos(kTwoPi * runPhase_);
  const float idle = 1.0f - s;
  const float breath = std::sin(kTwoPi * breathPhase_);
  // Left leg forward while the right arm is: negative pitch swings a hanging limb forward.
  p[LeftLeg].euler.x = -strideAngle_ * s * sinP;
  p[RightLeg].euler.x = strideAngle_ * s * sinP;
  // A knee folds while its leg swings through, not while it pushes off.
  p[LeftShin].euler.x = kneeBend_ * s * std::max(0.0f, cosP);
  p[RightShin].euler.x = kneeBend_ * s * std::max(0.0f, -cosP);
  p[LeftArm].euler = {armSwingAngle_ * s * sinP, 0.0f, -0.5f * breathAngle_ * idle * (1.0f + breath)};
  p[RightArm].euler = {-armSwingAngle_ * s * sinP, 0.0f, 0.5f * breathAngle_ * idle * (1.0f + breath)};
  p[LeftForearm].euler.x = -elbowBend_ * s;
  p[RightForearm].euler.x = -elbowBend_ * s;
  // Shoulders turn with the forward arm, hips with the forward leg.
  p[Spine].euler = {leanAngle_ * s + breathAngle_ * idle * breath, -twistAngle_ * s * sinP, 0.0f};
  p[Hips].euler.y = 0.5f * twistAngle_ * s * sinP;
  p[Hips].offset.y = bobHeight_ * s * std::abs(sinP);
  p[Head].euler.x = -0.5f * (leanAngle_ * s + breathAngle_ * idle * breath);  // eyes stay on the road

  if (const float w = animator.GetLayerWeight(carryLayer_); w > 0.0f) {
    const float u = pickUpTime_ < 0.0f || pickUpDuration_ <= 0.0f ? 1.0f : Clamp01(pickUpTime_ / pickUpDuration_);
    const float lift = liftShape_.Evaluate(u);
    const BonePose leftArm{{-carryArmAngle_ * lift, 0.0f, carryArmsIn_ * lift}, {}};
    const BonePose rightArm{{-carryArmAngle_ * lift, 0.0f, -carryArmsIn_ * lift}, {}};
    const BonePose forearm{{-carryElbowBend_ * lift, 0.0f, 0.0f}, {}};
    p[LeftArm] = BonePose::Mix(p[LeftArm], leftArm, w);
    p[RightArm] = BonePose::Mix(p[RightArm], rightArm, w);
    p[LeftForearm] = BonePose::Mix(p[LeftForearm], forearm, w);
    p[RightForearm] = BonePose::Mix(p[RightForearm], forearm, w);
    p[Spine].euler.x += w * pickUpBend_ * reachShape_.Evaluate(u);
  }

  if (fallTime_ >= 0.0f && fallDuration_ > 0.0f) {
    const float e = fallShape_.Evaluate(fallTime_ / fallDuration_);
    BonePose t[BoneCount];
    t[Hips] = {{fallAngle_, 0.0f, 0.0f}, {0.0f, -fallDrop_, 0.0f}};
    t[Spine].euler.x = 10.0f;
    t[Head].euler.x = -35.0f;                    // face up off the ground
    t[LeftArm].euler = {-110.0f, 0.0f, -20.0f};  // thrown out to break the fall
    t[RightArm].euler = {-110.0f, 0.0f, 20.0f};
    t[LeftForearm].euler.x = t[RightForearm].euler.x = -20.0f;
    t[LeftLeg].euler.x = -10.0f;
    t[RightLeg].euler.x = 10.0f;
    t[LeftShin].euler.x = t[RightShin].euler.x = 40.0f;
    for (int i = 0; i < BoneCount; ++i) p[i] = BonePose::Mix(p[i], t[i], e);
  }

  for (int i = 0; i < BoneCount; ++i) Pose(i, p[i]);
}

}  // namespace game
