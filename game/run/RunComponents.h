#pragma once
#include "engine/data/Registry.h"

namespace game {
// The collection run's components, the part kinds and the opponent profiles.
void RegisterRunComponents(eng::ComponentRegistry& registry);
}  // namespace game
