#pragma once
#include "engine/data/Registry.h"

namespace game::construction {
// The robot board: its manager, camera and draggable parts, the part kinds and the parts
// library, with the board's rules.
// Called once per registry, from RegisterAllComponents.
void Register(eng::ComponentRegistry& registry);
}  // namespace game::construction
