/*
 * Makes the battle's four component types known to the registry by name, then adds two rule sets,
 * the robots' first; it keeps no state of its own beyond the registry.
 */
#include "game/battle/Register.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleSceneRules.h"
#include "game/battle/BattleUIController.h"
#include "game/battle/RobotController.h"
#include "game/battle/RobotRig.h"
#include "game/battle/RobotSceneRules.h"

namespace game::battle {

void Register(eng::ComponentRegistry& r) {
  r.Register<RobotRig>("RobotRig");
  r.Register<RobotController>("RobotController");
  r.Register<BattleUIController>("BattleUIController");
  r.Register<BattleCamera>("BattleCamera");

  robot_rules::AddTo(r);
  battle_rules::AddTo(r);
}

}  // namespace game::battle
