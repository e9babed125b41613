/*
 * Runs the battle camera from the opening to the knock-out. A routine started once waits, switches
 * the game over to the battle and starts a flight past robot 0, whose completion starts the flight
 * past robot 1, whose completion takes the fight pose. Until that pose sets _isBattle the tweens
 * alone place the camera; from then on OnLateFrame moves it after the player's robot. The field of
 * view belongs to a tween first and to OnLateFrame once _fovSettled has passed.
 */
#include "game/battle/BattleCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"
#include "game/core/GameController.h"
#include "game/core/ProfileController.h"

namespace game {

void BattleCamera::Fields(eng::FieldVisitor& v) {
  // The fight is framed from a few units off the player's robot; 50 leaves both robots specks.
  v.Field("_additionalOffset", _additionalOffset, eng::FieldRange{-50.0, 50.0});
  v.Field("_targetCamRotation", _targetCamRotation, eng::FieldRange{-360.0, 360.0});
  v.Field("_robots", _robots);
}

// Beside the robot along its own right axis, one unit below its origin; the flight climbs two
// units from here to FlightEnd.
eng::Vec3 BattleCamera::FlightStart(const eng::Transform& robot) {
  return robot.position() + kSideOffset * robot.right() + eng::Vec3(0.0f, -1.0f, 0.0f);
}

eng::Vec3 BattleCamera::FlightEnd(const eng::Transform& robot) {
  return robot.position() - kFrontOffset * robot.up() + eng::Vec3(0.0f, 1.0f, 0.0f);
}

// The offsets are along world axes, so a turning robot does not swing the camera round it. An
// empty _robots makes at() throw.
eng::Vec3 BattleCamera::FollowTarget() const {
  return _robots.at(0)->position() + eng::Vec3(0.0f, 0.0f, -1.0f) + _additionalOffset;
}

float BattleCamera::FightFieldOfView(float aspect) {
  if (!(aspect > 0.0f)) return kFightFov;
  // Turns the horizontal limit into a vertical angle. At aspect 1 it gives 100 degrees, the same
  // as kFightFov, so narrower screens keep 100; at 16:9 it gives about 68.
  const float widest = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(kFightWidestFov) * 0.5f) / aspect));
  return std::min(kFightFov, widest);
}

void BattleCamera::OnStart() { StartRoutine(OpenerSequence()); }

eng::Routine BattleCamera::OpenerSequence() {
  co_await eng::WaitSeconds{kOpeningWait};
  GameController::Require(engine()).DisableOnBattle();
  co_await eng::WaitFrame{};
  // The callbacks outlive this routine, so they hold a Ref: if the camera is gone when a flight
  // ends, the chain simply stops.
  eng::Ref<BattleCamera> self(this);
  Flight(0, [self] {
    if (BattleCamera* camera = self.Get())
      camera->Flight(1, [self] {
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
  ProfileController& profiles = ProfileController::Require(engine());
  // Comes before the rival's name and portrait are read below, so the health panel copies the
  // profile just shown.
  profiles.ShowBattleProfile(side == 0);
  // The health panel names the same opponent the profile panel just announced.
  if (side != 0)
    if (BattleUIController* hud = BattleUIController::Instance(engine()))
      hud->ShowRival(profiles.BattleProfileName(), profiles.BattleProfilePortrait());
  eng::Transform& self = transform();
  self.SetPosition(FlightStart(robot));
  eng::Ref<BattleCamera> me(this);
  // The end point is fixed here; a robot that moves during the flight changes only where the
  // camera looks.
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
  eng::TweenRotation(transform(), eng::Euler(_targetCamRotation), kPoseTurn).SetEase(eng::Ease::OutCubic);
  _fovSettled = engine().time().time + kFovTime;
  if (eng::Camera* camera = eng::Camera::Main(engine())) {
    _fovAspect = camera->aspect();
    eng::TweenFieldOfView(*camera, FightFieldOfView(_fovAspect), kFovTime).SetEase(eng::Ease::OutCubic);
  }
}

// After every robot has moved this frame, so the camera never trails a frame behind.
void BattleCamera::OnLateFrame() {
  if (!_isBattle) return;
  eng::Transform& self = transform();
  const eng::Vec3 at = self.position();
  // At 60 frames a second this covers about a twelfth of the gap each frame; the clamp keeps a
  // frame longer than 0.2 seconds from overshooting.
  const float share = std::clamp(kFollowRate * engine().time().deltaTime, 0.0f, 1.0f);
  self.SetPosition(at + (FollowTarget() - at) * share);
  // A window turned or resized during the fight keeps its framing once the zoom is over;
  // the knock-out's own zoom comes after, in another phase.
  eng::Camera* camera = eng::Camera::Main(engine());
  const GameController* game = GameController::Instance(engine());
  if (!camera || !game || game->CurrentGameState() != GameController::GameState::FightingState) return;
  if (engine().time().time < _fovSettled || camera->aspect() == _fovAspect) return;
  _fovAspect = camera->aspect();
  camera->SetFieldOfView(FightFieldOfView(_fovAspect));
}

}  // namespace game
