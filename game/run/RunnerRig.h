#pragma once
#include <array>
#include <string>

#include "engine/anim/Rig.h"
#include "engine/math/Curve.h"

namespace game {

// The humanoid runner's procedural motions:
// - base layer: a run cycle whose stride and rate follow the float "Speed" (0..1), fading
//   into an idle breathing pose at 0;
// - carry layer (`_carryLayer`, 1): arms forward and up holding something, blended by the
//   layer's weight; the trigger "PickUp" plays a short reach-down-and-lift into it;
// - the trigger "Fall": a tumble, over `_fallDuration` seconds, that throws the hips over
//   and gets back up, blended over everything else;
// - with `_turnSpeed` above 0 (degrees per second), the model turns after its parent's
//   heading at that rate instead of snapping to it, so a runner whose game object turns at
//   once is seen to turn smoothly. Only the model moves: the parent keeps its rotation.
// Bones: Hips, Spine, Head, LeftArm, RightArm, LeftLeg, RightLeg are expected; the lower
// limbs (LeftForearm, RightForearm, LeftShin, RightShin) bend when present.
class RunnerRig final : public eng::Rig {
 public:
  enum BoneIndex {
    Hips,
    Spine,
    Head,
    LeftArm,
    RightArm,
    LeftLeg,
    RightLeg,
    LeftForearm,
    RightForearm,
    LeftShin,
    RightShin,
    BoneCount
  };
  // The fields naming the bones it expects (Hips to RightLeg), for --validate to find them.
  static constexpr std::array<const char*, LeftForearm> kExpectedBoneFields = {
      "_hips", "_spine", "_head", "_leftArm", "_rightArm", "_leftLeg", "_rightLeg"};

  // Where the motions are: run phase in turns (0..1), tumble and pick-up progress in
  // seconds since their trigger (negative when not playing).
  float runPhase() const { return runPhase_; }
  float fallTime() const { return fallTime_; }
  float pickUpTime() const { return pickUpTime_; }
  float fallDuration() const { return fallDuration_; }
  // The model's heading (world yaw, degrees) while it turns after its parent.
  float facing() const { return facing_; }
  float strideAngle() const { return strideAngle_; }

  RunnerRig();
  void Fields(eng::FieldVisitor& v) override;
  std::string TypeName() const override { return "RunnerRig"; }

 protected:
  void DeclareBones() override;
  void Animate(eng::Animator& animator, float dt) override;
  void DeclareParameters(eng::Animator& animator) const override;
  void ResetMotion() override;

 private:
  void Turn(float dt);

  // Bone names as the model's children are called.
  std::string hipsName_ = "Hips", spineName_ = "Spine", headName_ = "Head";
  std::string leftArmName_ = "LeftArm", rightArmName_ = "RightArm";
  std::string leftLegName_ = "LeftLeg", rightLegName_ = "RightLeg";
  std::string leftForearmName_ = "LeftForearm", rightForearmName_ = "RightForearm";
  std::string leftShinName_ = "LeftShin", rightShinName_ = "RightShin";
  // Parameters read from the animator.
  std::string speedParameter_ = "Speed", fallTrigger_ = "Fall", pickUpTrigger_ = "PickUp";
  int carryLayer_ = 1;

  // Run (degrees, cycles per second and world units at Speed 1).
  float strideAngle_ = 40.0f;    // thigh swing either way
  float armSwingAngle_ = 35.0f;  // arm swing either way, against the leg of its side
  float cycleRate_ = 1.8f;       // full strides per second at full speed
  float kneeBend_ = 55.0f;
  float elbowBend_ = 60.0f;
  float leanAngle_ = 12.0f;
  float twistAngle_ = 8.0f;
  float bobHeight_ = 0.05f;
  // Idle.
  float breathRate_ = 0.35f;
  float breathAngle_ = 2.5f;
  // Carry and pick-up.
  float carryArmAngle_ = 75.0f;  // arms raised forward
  float carryArmsIn_ = 12.0f;    // arms turned in towards the load
  float carryElbowBend_ = 35.0f;
  float pickUpBend_ = 30.0f;  // how far the torso bends to reach down
  float pickUpDuration_ = 0.66f;
  // Tumble.
  float fallDuration_ = 0.8f;
  float fallAngle_ = 85.0f;  // hips pitched forward at the bottom of the tumble
  float fallDrop_ = 0.3f;    // hips lowered at the bottom
  // Turning.
  float turnSpeed_ = 0.0f;  // degrees per second; 0 follows the parent at once

  int speedId_ = 0, fallId_ = 0, pickUpId_ = 0;
  float runPhase_ = 0.0f;
  float breathPhase_ = 0.0f;
  float fallTime_ = -1.0f;
  float pickUpTime_ = -1.0f;
  bool turning_ = false;  // facing_ and restRotation_ hold since the last reset
  float facing_ = 0.0f;
  eng::Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  eng::Curve fallShape_, reachShape_, liftShape_;
};

}  // namespace game
