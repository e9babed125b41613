#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"
#include "game/core/IBattleOutcome.h"
#include "game/core/Singleton.h"

namespace eng {
class Image;
class Text;
struct Picture;
}  // namespace eng

namespace game {

// The two sides' hit points and bars, the knock-out and the sequence that closes the battle.
class BattleUIController : public Singleton<BattleUIController>, public IBattleOutcome {
 public:
  static constexpr float kFillTime = 0.25f;
  static constexpr float kBannerIn = 1.25f;
  static constexpr float kBannerOutDelay = 0.5f;
  static constexpr float kBannerOut = 0.5f;
  static constexpr float kCameraTurn = 3.0f;
  static constexpr float kKnockOutFov = 20.0f;
  // The banner's landing: a jolt of the picture and a quick swell of the banner.
  static constexpr float kLandShakeTime = 0.35f;
  static constexpr float kLandShakeMagnitude = 0.35f;
  static constexpr float kLandPunch = 1.18f;
  static constexpr float kLandPunchTime = 0.09f;
  static constexpr float kLoseTilt = -7.0f;  // degrees: a lost fight's banner lands askew
  // Characters kept ahead for the rival's portrait path (the shipped ones take 33).
  static constexpr std::size_t kPortraitPathRoom = 64;

  void Fields(eng::FieldVisitor& v) override;

  // `index` is the attacking side (0 the player's robot, 1 the rival's).
  void OnDamage(int index, int damage);
  void OnGameEnd() override;
  bool IsWin() const override;
  // The opponent as its profile panel announced it, named on the health panel too.
  void ShowRival(const std::string& name, const eng::Picture& portrait);
  // The hit points themselves, side 0 the player's.
  std::vector<int>& GetHPs() { return _hp; }
  // One side's hit points now (0 for a side the display does not keep).
  int HP(int side) const {
    return side >= 0 && static_cast<std::size_t>(side) < _hp.size() ? _hp[static_cast<std::size_t>(side)] : 0;
  }

  // A side's hit points as a level sets them. Every hit takes one and one lands about every
  // half second, so 99 a side is most of a minute of trading blows.
  static constexpr int kMaxLevelHitPoints = 99;
  static constexpr eng::FieldRange kMaxHitPointRange{1, kMaxLevelHitPoints};
  static constexpr eng::FieldRange kHitPointRange{0, kMaxLevelHitPoints};
  // The rival grows with the level number past what a level sets, up to this: reached near
  // level 660, long after a player's few hit points stop outlasting it, and still a fight
  // that ends.
  static constexpr int kMaxRivalHitPoints = 999;

  // Extra rival hit points at a level: L x 1.5 in single precision, ties to the even integer
  // (saturated for a level no count of wins reaches).
  static int RivalBonus(int level);
  // The rival's hit points at a level: `base` plus the bonus, 1 to kMaxRivalHitPoints.
  static int RivalHitPoints(int base, int level);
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
  // The banner keeps its own colour for a win and takes this one for a loss; its caption
  // says which, so the two read apart at a glance.
  eng::Color _koLoseColor{0.84f, 0.27f, 0.27f, 1.0f};
  eng::Ref<eng::Text> _koCaption;
  std::string _koWinText;
  std::string _koLoseText;
  eng::Ref<eng::Text> _rivalName;
  eng::Ref<eng::Image> _rivalPortrait;
  bool _isAnyoneDead = false;
  bool _rivalScaled = false;
};

}  // namespace game
