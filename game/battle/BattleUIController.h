#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/Singleton.h"

namespace eng {
class Image;
}

namespace game {

// The two sides' hit points and bars, the knock-out and the sequence that closes the battle.
class BattleUIController : public Singleton<BattleUIController> {
 public:
  void Fields(eng::FieldVisitor& v) override;

  // `index` is the attacking side (0 the player's robot, 1 the rival's).
  void OnDamage(int index, int damage);
  void OnGameEnd();
  bool IsWin() const;
  // The hit points themselves, side 0 the player's.
  std::vector<int>& GetHPs() { return _hp; }

 private:
  eng::Ref<eng::SceneObject> _hpPanel;
  std::vector<eng::Ref<eng::Image>> _hpSliders;
  std::vector<int> _maxHP;
  std::vector<int> _hp;
  eng::Ref<eng::Image> _koImage;
  bool _isAnyoneDead = false;
};

}  // namespace game
