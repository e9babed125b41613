#pragma once
#include "engine/data/Registry.h"

namespace game {
// Every component and action a data file may name: the engine's and the game's. The
// program, the validator and tests that load real level files all register through this.
void RegisterAllComponents(eng::ComponentRegistry& registry);
}  // namespace game
