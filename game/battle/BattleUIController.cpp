#include "game/battle/BattleUIController.h"

#include "engine/data/Fields.h"
#include "engine/ui/Image.h"

namespace game {

void BattleUIController::Fields(eng::FieldVisitor& v) {
  v.Field("_hpPanel", _hpPanel);
  v.Field("_hpSliders", _hpSliders);
  v.Field("_maxHP", _maxHP);
  v.Field("_hp", _hp);
  v.Field("_koImage", _koImage);
}

void BattleUIController::OnDamage(int, int) {}
void BattleUIController::OnGameEnd() {}
bool BattleUIController::IsWin() const { return _hp.size() == 2 && _hp[0] > 0 && _hp[1] <= 0; }

}  // namespace game
