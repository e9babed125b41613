#pragma once
#include "engine/data/Registry.h"

namespace game {
// Registers the results screen and its rules.
void RegisterResultsComponents(eng::ComponentRegistry& registry);
}  // namespace game
