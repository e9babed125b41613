#pragma once
#include "engine/data/Registry.h"

namespace game {
// Registers the battle's components: the robots' rig.
void RegisterBattleComponents(eng::ComponentRegistry& registry);
}  // namespace game
