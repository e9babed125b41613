#pragma once
#include "engine/data/Registry.h"

namespace game::battle_rules {
// What the battle's health display and cameras must be.
void AddTo(eng::ComponentRegistry& registry);
}  // namespace game::battle_rules
