#include "game/battle/RobotSceneRules.h"

namespace game::robot_rules {

void AddTo(eng::ComponentRegistry&) {}

}  // namespace game::robot_rules
