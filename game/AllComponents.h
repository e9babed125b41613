#pragma once
#include "engine/data/Registry.h"

namespace game {
// Every component, action and scene rule a data file may meet: the engine's folders' and each
// game folder's Register(). The program, the validator and tests that load real level files
// all register through this, once per registry (a second time is refused).
void RegisterAllComponents(eng::ComponentRegistry& registry);
}  // namespace game
