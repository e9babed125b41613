#include "game/battle/BattleSceneRules.h"

namespace game::battle_rules {

void AddTo(eng::ComponentRegistry&) {}

}  // namespace game::battle_rules
