#pragma once
#include "engine/data/Registry.h"

namespace game::battle {
// The robot battle: rigs, robots, the battle's camera and screen, with their rules.
// Called once per registry, from RegisterAllComponents.
void Register(eng::ComponentRegistry& registry);
}  // namespace game::battle
