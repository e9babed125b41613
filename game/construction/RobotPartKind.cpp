/*
 * Both steps do nothing here, and Init ignores its argument.
 */
#include "game/construction/RobotPartKind.h"

namespace game {

void RobotPartKind::Init(int) {}
void RobotPartKind::InitOnBattle() {}

}  // namespace game
