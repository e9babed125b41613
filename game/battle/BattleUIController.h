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
  static constexpr float kFillTime = 0.25f;
  static constexpr float kBannerIn = 1.25f;
  static constexpr float kBannerOutDelay = 0.5f;
  static constexpr float kBannerOut = 0.5f;
  static constexpr float kCameraTurn = 3.0f;
  static constexpr float kKnockOutFov = 20.0f;

  void Fields(eng::FieldVisitor& v) override;

  // `index` is the attacking side (0 the player's robot, 1 the rival's).
  void OnDamage(int index, int damage);
  void OnGameEnd();
  bool IsWin() const;
  // The hit points themselves, side 0 the player's.
  std::vector<int>& GetHPs() { return _hp; }

  // Extra rival hit points at a level: L x 1.5 in single precision, ties to the even integer.
  static int RivalBonus(int level);
  const std::vector<int>& MaxHP() const { return _maxHP; }
  bool IsAnyoneDead() const { return _isAnyoneDead; }

 protected:
  void OnFrame() override;

 private:
  // The rival grows with the stored level once the battle is on: on a fresh install the key
  // only exists after the level manager's set-up, which may come after this service's.
  void ScaleRivalOnce();

  eng::Ref<eng::SceneObject> _hpPanel;
  std::vector<eng::Ref<eng::Image>> _hpSliders;
  std::vector<int> _maxHP;
  std::vector<int> _hp;
  eng::Ref<eng::Image> _koImage;
  bool _isAnyoneDead = false;
  bool _rivalScaled = false;
};

}  // namespace game
