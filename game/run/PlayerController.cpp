#include "game/run/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/run/PartContainerComponent.h"

namespace game {

void PlayerController::Fields(eng::FieldVisitor& v) {
  v.Field("_maxSpeed", _maxSpeed, eng::FieldRange{0.0, 100.0});
  v.Field("_teamIndex", _teamIndex, eng::FieldRange{0, 31});
}
void PlayerController::Init() {}
void PlayerController::Drop(const eng::Vec3&) {}
void PlayerController::Drop(const eng::Vec3&, float, float, bool& wouldDrop) { wouldDrop = false; }
void PlayerController::WarpToZero() {}
void PlayerController::OnFrame() {}
void PlayerController::OnTriggerEnter(eng::Collider&) {}
void PlayerController::OnContact(const eng::Contact&) {}
void PlayerController::Movement() {}
eng::Vec3 PlayerController::WorldJoystickDirection() const { return {}; }
eng::Vec3 PlayerController::CamLocalJoystickDirection() const { return {}; }
float PlayerController::LerpedSpeed(float, float) const { return 0.0f; }
void PlayerController::MovementAnimation() {}
eng::Routine PlayerController::PickUpAnimation() { co_return; }

}  // namespace game
