#pragma once
#include "engine/data/Registry.h"

namespace game {
// Registers the game's components and the actions scene bindings may call.
void RegisterGameComponents(eng::ComponentRegistry& registry);
}  // namespace game
