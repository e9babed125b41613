/*
 * Adds no scene rules: the registry passed in stays as it was.
 */
#include "game/construction/BoardSceneRules.h"

namespace game::board_rules {

void AddTo(eng::ComponentRegistry&) {}

}  // namespace game::board_rules
