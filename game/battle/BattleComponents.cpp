/*
 * Enters RobotRig in the component registry under the name "RobotRig".
 */
#include "game/battle/BattleComponents.h"

#include "game/battle/RobotRig.h"

namespace game {

void RegisterBattleComponents(eng::ComponentRegistry& r) { r.Register<RobotRig>("RobotRig"); }

}  // namespace game
