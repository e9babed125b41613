#include "game/battle/BattleCamera.h"

#include "engine/data/Fields.h"

namespace game {

void BattleCamera::Fields(eng::FieldVisitor& v) {
  v.Field("_additionalOffset", _additionalOffset);
  v.Field("_targetCamRotation", _targetCamRotation);
  v.Field("_robots", _robots);
}

}  // namespace game
