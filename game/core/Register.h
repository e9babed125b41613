#pragma once
#include "engine/data/Registry.h"

namespace game::core {
// Levels, loading, the pause menu and the stage dress: the components and actions every
// level shares, and the rules that hold a whole level together.
// Called once per registry, from RegisterAllComponents.
void Register(eng::ComponentRegistry& registry);
}  // namespace game::core
