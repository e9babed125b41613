#pragma once
#include "engine/data/Registry.h"

namespace game::board_rules {
// What a level's assembly board must be for the board and the battle to work.
void AddTo(eng::ComponentRegistry& registry);
}  // namespace game::board_rules
