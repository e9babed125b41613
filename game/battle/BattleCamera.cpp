/*
 * Plays the battle's opening as a chain and then follows the player's robot. OnStart launches the
 * routine, each flight's completion starts the next step, and the last step takes the fight pose.
 * Until then _isBattle is false, which keeps OnLateFrame from pulling the camera away from the
 * path a flight is tweening. The callbacks hold a Ref to the camera, so the chain simply ends if
 * the camera is gone.
 */
#include "game/battle/BattleCamera.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/battle/RobotController.h"
#include "game/core/GameController.h"
#include "game/results/ProfileController.h"

namespace game {

void BattleCamera::Fields(eng::FieldVisitor& v) {
  v.Field("_additionalOffset", _additionalOffset);
  v.Field("_targetCamRotation", _targetCamRotation);
  v.Field("_robots", _robots);
}

// The sideways offset turns with the robot while the drop of 1 is in world space: an unrotated
// robot at the origin gives (4.5, -1, 0).
eng::Vec3 BattleCamera::FlightStart(const eng::Transform& robot) {
  return robot.position() + kSideOffset * robot.right() + eng::Vec3(0.0f, -1.0f, 0.0f);
}

eng::Vec3 BattleCamera::FlightEnd(const eng::Transform& robot) {
  return robot.position() - kFrontOffset * robot.up() + eng::Vec3(0.0f, 1.0f, 0.0f);
}

eng::Vec3 BattleCamera::FollowTarget() const {
  return _robots.at(0)->position() + eng::Vec3(0.0f, 0.0f, -1.0f) + _additionalOffset;
}

void BattleCamera::OnStart() { StartRoutine(OpenerSequence()); }

eng::Routine BattleCamera::OpenerSequence() {
  co_await eng::WaitSeconds{kOpeningWait};
  GameController::Require().DisableOnBattle();
  co_await eng::WaitFrame{};
  eng::Ref<BattleCamera> self(this);
  Flight(0, [self] {
    if (BattleCamera* camera = self.Get()) camera->Flight(1, [self] {
        if (BattleCamera* c = self.Get()) c->TakeFightPose();
      });
  });
}

void BattleCamera::Flight(std::size_t side, std::function<void()> then) {
  if (side >= _robots.size() || !_robots[side])
    throw std::runtime_error("BattleCamera._robots has no robot " + std::to_string(side) +
                             ": list the player's robot first, then the rival's");
  const eng::Transform& robot = *_robots[side];
  const RobotController& controller = eng::Ref<RobotController>(robot.GetComponent<RobotController>()).Checked();
  _lookTarget = controller.GetHead();
  ProfileController::Require().ShowBattleProfile(side == 0);
  eng::Transform& self = transform();
  // The jump to the start comes before the tween, which is given only the end point.
  self.SetPosition(FlightStart(robot));
  eng::Ref<BattleCamera> me(this);
  eng::TweenPosition(self, FlightEnd(robot), kFlightTime)
      .SetEase(eng::Ease::InOutCubic)
      .OnUpdate([me] {
        BattleCamera* c = me.Get();
        if (!c) return;
        if (const eng::Transform* head = c->_lookTarget.Get()) c->transform().LookAt(head->position(), eng::kUp);
      })
      .OnComplete(std::move(then));
}

void BattleCamera::TakeFightPose() {
  _isBattle = true;
  // Only the rotation is tweened here, because the position belongs to the follow in OnLateFrame
  // from now on.
  eng::TweenRotation(transform(), eng::Euler(_targetCamRotation), kPoseTurn).SetEase(eng::Ease::OutCubic);
  if (eng::Camera* camera = eng::Camera::Main())
    eng::TweenFieldOfView(*camera, kFightFov, kFovTime).SetEase(eng::Ease::OutCubic);
}

// After every robot has moved this frame, so the camera never trails a frame behind.
void BattleCamera::OnLateFrame() {
  if (!_isBattle) return;
  eng::Transform& self = transform();
  const eng::Vec3 at = self.position();
  // At 60 frames a second the camera covers 5/60, about 8%, of the remaining gap. The clamp
  // matters for frames longer than 0.2 s, where the share would pass 1 and overshoot the target.
  const float share = std::clamp(kFollowRate * eng::Engine::Get().time().deltaTime, 0.0f, 1.0f);
  self.SetPosition(at + (FollowTarget() - at) * share);
}

}  // namespace game
