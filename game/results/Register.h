#pragma once
#include "engine/data/Registry.h"

namespace game::results {
// The results screen: the leaderboard, the opponents' profiles and the HUD's layout, with
// their rules.
// Called once per registry, from RegisterAllComponents.
void Register(eng::ComponentRegistry& registry);
}  // namespace game::results
