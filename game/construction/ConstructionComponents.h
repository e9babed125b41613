#pragma once
#include "engine/data/Registry.h"

namespace game {
// Registers the assembly board, its camera and their scene rules.
void RegisterConstructionComponents(eng::ComponentRegistry& registry);
}  // namespace game
