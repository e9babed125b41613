#pragma once
#include "engine/data/Registry.h"

namespace game::robot_rules {
// What the two battle robots must be for a fight to run.
void AddTo(eng::ComponentRegistry& registry);
}  // namespace game::robot_rules
