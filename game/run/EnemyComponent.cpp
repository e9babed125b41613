#include "game/run/EnemyComponent.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"

namespace game {

void EnemyComponent::Init() {}
void EnemyComponent::Drop(const eng::Vec3&) {}
void EnemyComponent::Drop(const eng::Vec3&, float, float, bool& wouldDrop) { wouldDrop = false; }
void EnemyComponent::WarpToZero() {}
void EnemyComponent::OnCreate() {}
void EnemyComponent::OnLateFrame() {}
void EnemyComponent::OnTriggerEnter(eng::Collider&) {}
void EnemyComponent::OnContact(const eng::Contact&) {}
eng::Routine EnemyComponent::MoveCycle() { co_return; }
eng::Routine EnemyComponent::PickUpAnimation() { co_return; }
void EnemyComponent::MovementAnimation() {}

}  // namespace game
