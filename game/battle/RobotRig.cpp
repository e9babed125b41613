#include "game/battle/RobotRig.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/data/Fields.h"

namespace game {

using eng::Animator;
using eng::BonePose;
using eng::Vec3;

RobotRig::RobotRig()
    // Out fast, a moment at full reach, back slower.
    : punchCurve_(
          {{0.0f, 0.0f, 0.0f, 4.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {0.45f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}) {}

namespace {
// Euler angles of a pose, in degrees: a turn and a half either way is more than any pose needs.
constexpr eng::FieldRange kDegrees{-540.0, 540.0};
}  // namespace

void RobotRig::Fields(eng::FieldVisitor& v) {
  v.Field("_body", bodyName_);
  v.Field("_head", headName_);
  v.Field("_leftArm", leftArmName_);
  v.Field("_rightArm", rightArmName_);
  v.Field("_punchTrigger", punchTrigger_);
  v.Field("_punchLeftTrigger", punchLeftTrigger_);
  v.Field("_punchRightTrigger", punchRightTrigger_);
  v.Field("_hitTrigger", hitTrigger_);
  v.Field("_punchCurve", punchCurve_);
  v.Field("_punchDuration", punchDuration_, eng::FieldRange{0.01, 10.0});
  v.Field("_leftPunch", leftPunch_, kDegrees);
  v.Field("_rightPunch", rightPunch_, kDegrees);
  v.Field("_hitBody", hitBody_, kDegrees);
  v.Field("_hitHead", hitHead_, kDegrees);
  v.Field("_hitDuration", hitDuration_, eng::FieldRange{0.01, 10.0});
}

// The names are added in the order of BoneIndex, because Animate poses bones by that index.
void RobotRig::DeclareBones() {
  // A robot may be missing any part (it is built from whatever was collected): no messages.
  for (const std::string* n : {&bodyName_, &headName_, &leftArmName_, &rightArmName_}) AddBone(*n, /*required=*/false);
  // The ids come from the names as they are now, so the fields must be filled before this runs.
  punchId_ = Animator::ParameterId(punchTrigger_);
  punchLeftId_ = Animator::ParameterId(punchLeftTrigger_);
  punchRightId_ = Animator::ParameterId(punchRightTrigger_);
  hitId_ = Animator::ParameterId(hitTrigger_);
}

void RobotRig::ResetMotion() {
  punchTime_[0] = punchTime_[1] = hitTime_ = -1.0f;
  nextArm_ = 0;
}

void RobotRig::Animate(Animator& animator, float dt) {
  // A trigger restarts a motion even midway. The step is added in the same call, so the first pose
  // is already dt in; a duration of 0 ends at once.
  auto advance = [dt](float& t, bool fired, float duration) {
    if (fired) t = 0.0f;
    if (t < 0.0f) return;
    t += dt;
    if (t >= duration) t = -1.0f;
  };
  bool fired[2] = {animator.ConsumeTrigger(punchLeftId_), animator.ConsumeTrigger(punchRightId_)};
  if (animator.ConsumeTrigger(punchId_)) {
    // Just the plain trigger passes the turn to the other arm; the left and right triggers leave
    // nextArm_ alone.
    fired[nextArm_] = true;
    nextArm_ = 1 - nextArm_;
  }
  for (int arm = 0; arm < 2; ++arm) advance(punchTime_[arm], fired[arm], punchDuration_);
  advance(hitTime_, animator.ConsumeTrigger(hitId_), hitDuration_);

  BonePose p[BoneCount];
  const Vec3 full[2] = {leftPunch_, rightPunch_};
  // LeftArm + arm relies on RightArm following LeftArm in the enum. At 0.1 s of a 0.4 s punch the
  // curve is read at 0.25.
  for (int arm = 0; arm < 2; ++arm)
    if (punchTime_[arm] >= 0.0f && punchDuration_ > 0.0f)
      p[LeftArm + arm].euler = full[arm] * punchCurve_.Evaluate(punchTime_[arm] / punchDuration_);
  if (hitTime_ >= 0.0f && hitDuration_ > 0.0f) {
    // A jolt that dies away in one and a half shakes.
    const float u = hitTime_ / hitDuration_;
    // Starts at 1, swings to about -0.44 at a third of the time, returns to 0.11 at two thirds and
    // ends at 0. A body offset of -20 thus rebounds to nearly 9.
    const float shake = std::cos(3.0f * 3.14159265f * u) * (1.0f - u) * (1.0f - u);
    p[Body].euler = hitBody_ * shake;
    p[Head].euler = hitHead_ * shake;
  }
  for (int i = 0; i < BoneCount; ++i) Pose(i, p[i]);
}

}  // namespace game
