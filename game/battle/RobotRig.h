#pragma once
#include <string>

#include "engine/anim/Rig.h"
#include "engine/math/Curve.h"

namespace game {

// A small rig for a fighting robot: the trigger "Punch" swings one arm out and back
// (left first, then alternating; "PunchLeft" and "PunchRight" choose), shaped by
// `_punchCurve` over `_punchDuration` seconds; the trigger "Hit" jolts the body and head
// back and lets them shake out. Bones: Body, Head, LeftArm, RightArm (any may be missing).
class RobotRig final : public eng::Rig {
 public:
  enum BoneIndex { Body, Head, LeftArm, RightArm, BoneCount };

  RobotRig();

  // Seconds since the arm's punch or the hit began; negative when not playing.
  float punchTime(int arm) const { return punchTime_[arm == 0 ? 0 : 1]; }
  float hitTime() const { return hitTime_; }
  // The arm the next "Punch" uses (0 left, 1 right).
  int nextArm() const { return nextArm_; }

  void Fields(eng::FieldVisitor& v) override;
  std::string TypeName() const override { return "RobotRig"; }

 protected:
  void DeclareBones() override;
  void Animate(eng::Animator& animator, float dt) override;
  void ResetMotion() override;

 private:
  std::string bodyName_ = "Body", headName_ = "Head", leftArmName_ = "LeftArm", rightArmName_ = "RightArm";
  std::string punchTrigger_ = "Punch", punchLeftTrigger_ = "PunchLeft", punchRightTrigger_ = "PunchRight";
  std::string hitTrigger_ = "Hit";
  // Punch: progress 0..1 to the fraction of the full swing; the arm's Euler offset at full swing.
  eng::Curve punchCurve_;
  float punchDuration_ = 0.4f;
  eng::Vec3 leftPunch_{-90.0f, 0.0f, 0.0f};
  eng::Vec3 rightPunch_{-90.0f, 0.0f, 0.0f};
  // Hit: the body's and head's offsets at the jolt, shaken out over the duration.
  eng::Vec3 hitBody_{-20.0f, 0.0f, 0.0f};
  eng::Vec3 hitHead_{-30.0f, 0.0f, 0.0f};
  float hitDuration_ = 0.35f;

  int punchId_ = 0, punchLeftId_ = 0, punchRightId_ = 0, hitId_ = 0;
  float punchTime_[2] = {-1.0f, -1.0f};
  float hitTime_ = -1.0f;
  int nextArm_ = 0;
};

}  // namespace game
