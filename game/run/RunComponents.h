#pragma once
#include "engine/data/Registry.h"

namespace game {
// The collection run's components (the runners and their rig among them), the part kinds and
// the opponent profiles.
void RegisterRunComponents(eng::ComponentRegistry& registry);
}  // namespace game
