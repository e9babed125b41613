#pragma once
#include "engine/data/Registry.h"

namespace game::results_rules {
// What the results screen must be.
void AddTo(eng::ComponentRegistry& registry);
}  // namespace game::results_rules
