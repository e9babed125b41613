#include "game/run/PartComponent.h"

namespace game {

void PartComponent::OnStart() {}
void PartComponent::SetPickable(bool) {}

}  // namespace game
