#include "game/run/CarComponent.h"

#include "engine/physics/Collider.h"

namespace game {

void CarComponent::Init() {}
void CarComponent::OnTriggerEnter(eng::Collider&) {}

}  // namespace game
