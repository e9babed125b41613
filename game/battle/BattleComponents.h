#pragma once
#include "engine/data/Registry.h"

namespace game {
// Registers the battle's components: the robots, their rig, the health display and camera.
void RegisterBattleComponents(eng::ComponentRegistry& registry);
}  // namespace game
