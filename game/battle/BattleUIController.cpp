#include "game/battle/BattleUIController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Logger.h"
#include "engine/data/Fields.h"
#include "engine/data/ProgressStore.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/battle/RobotController.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
constexpr int kSides = 2;

bool BattleBegun(eng::Engine& engine) {
  const GameController* game = GameController::Instance(engine);
  return game &&
         static_cast<int>(game->CurrentGameState()) >= static_cast<int>(GameController::GameState::FightingState);
}
}  // namespace

void BattleUIController::Fields(eng::FieldVisitor& v) {
  v.Field("_hpPanel", _hpPanel, eng::Required);
  v.Field("_hpSliders", _hpSliders);
  v.Field("_maxHP", _maxHP, kMaxHitPointRange);
  v.Field("_hp", _hp, kHitPointRange);
  v.Field("_koImage", _koImage, eng::Required);
  v.Field("_koLoseColor", eng::ColorField{_koLoseColor});
  v.Field("_koCaption", _koCaption);
  v.Field("_koWinText", _koWinText);
  v.Field("_koLoseText", _koLoseText);
  v.Field("_rivalName", _rivalName);
  v.Field("_rivalPortrait", _rivalPortrait);
}

void BattleUIController::ShowRival(const std::string& name, const eng::Picture& portrait) {
  if (eng::Text* label = _rivalName.Get()) label->SetText(name);
  if (eng::Image* image = _rivalPortrait.Get()) {
    image->SetPicture(portrait);
    // A picture shows as drawn only under a white tint.
    if (!portrait.path.empty()) image->SetColor(eng::Color(1.0f));
  }
}

int BattleUIController::RivalBonus(int level) {
  const float exact = static_cast<float>(level) * 1.5f;
  const float below = std::floor(exact);
  const float rest = exact - below;
  float rounded = below;
  if (rest > 0.5f || (rest == 0.5f && std::fmod(below, 2.0f) != 0.0f)) rounded = below + 1.0f;
  // INT_MAX x 1.5 has no int; converting it would be undefined.
  constexpr float kIntLimit = 2147483648.0f;
  if (rounded >= kIntLimit) return std::numeric_limits<int>::max();
  if (rounded < -kIntLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int BattleUIController::RivalHitPoints(int base, int level) {
  const long long grown = static_cast<long long>(base) + RivalBonus(level);
  return static_cast<int>(std::clamp<long long>(grown, 1, kMaxRivalHitPoints));
}

void BattleUIController::OnFrame() {
  if (_rivalScaled || !BattleBegun(engine())) return;
  ScaleRivalOnce();
  // The rival is announced seconds into the fight: its portrait's path gets room now, in the
  // frame the battle is built, so the announcement itself allocates nothing.
  if (eng::Image* image = _rivalPortrait.Get()) image->ReservePicture(kPortraitPathRoom);
}

void BattleUIController::ScaleRivalOnce() {
  if (_rivalScaled) return;
  _rivalScaled = true;
  if (_maxHP.size() < kSides || _hp.size() < kSides) return;
  _maxHP[1] = RivalHitPoints(_maxHP[1], LevelManager::PlayedLevel(engine().Service<eng::ProgressStore>()));
  _hp[1] = _maxHP[1];
  // A player set to start below full health sees it on its bar from the first frame.
  if (!_hpSliders.empty() && _hpSliders[0] && _maxHP[0] > 0)
    _hpSliders[0]->SetFillAmount((1.0f / static_cast<float>(_maxHP[0])) * static_cast<float>(_hp[0]));
}

void BattleUIController::OnDamage(int index, int damage) {
  if (_isAnyoneDead) return;
  if (index != 0 && GameController::Require(engine()).IsTutorial) return;
  if (index < 0 || index >= kSides || _hp.size() < kSides) {
    log().Error("BattleUIController.OnDamage: side " + std::to_string(index) +
                " is no side of the battle (0 the player's robot, 1 the rival's); hit ignored");
    return;
  }
  // A hit in the very frame the battle began comes after the rival's growth, never before.
  ScaleRivalOnce();
  const std::size_t v = static_cast<std::size_t>(1 - index);
  _hp[v] = static_cast<int>(std::clamp<long long>(static_cast<long long>(_hp[v]) - damage,
                                                  std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (v < _hpSliders.size() && _hpSliders[v])
    eng::TweenFillAmount(*_hpSliders[v], (1.0f / static_cast<float>(_maxHP[v])) * static_cast<float>(_hp[v]), kFillTime)
        .SetEase(eng::Ease::Linear);
  // At or below zero: a side that started the battle with nothing is beaten at its first hit.
  if (_hp[v] > 0) return;
  _isAnyoneDead = true;
  GameController::Require(engine()).NextGameState();
  eng::Ref<RobotController>(RobotController::OfSide(engine(), v == 0))->Death();
}

namespace {
// The banner's lettering fades with the banner: a label keeps its own colour and takes
// the banner's alpha, so "K.O." never hangs in the air once the banner has gone.
void FadeLettering(eng::Image& banner, float to, float duration, float delay, std::optional<float> from) {
  banner.object().ForEachComponentInChildren<eng::Text>(
      [&](eng::Text& label) {
        eng::Ref<eng::Text> ref(label);
        auto tween = eng::TweenFloat(
            label, [ref] { return ref->color().w; },
            [ref](float a) {
              eng::Color c = ref->color();
              c.w = a;
              ref->SetColor(c);
            },
            to, duration);
        if (from) tween.From(*from);
        tween.Delay(delay).SetEase(eng::Ease::InCubic).Unscaled();
      },
      true);
}
}  // namespace

void BattleUIController::OnGameEnd() {
  _hpPanel->SetActive(false);
  eng::Image& banner = _koImage.Checked();
  banner.object().SetActive(true);
  const bool win = IsWin();
  // The banner fades in from its own colour, never from white: its label stays legible on it.
  const eng::Color own = win ? banner.color() : _koLoseColor;
  if (eng::Text* caption = _koCaption.Get()) caption->SetText(win ? _koWinText : _koLoseText);
  eng::TweenColor(banner, own, kBannerIn)
      .From(eng::Color(own.x, own.y, own.z, 0.0f))
      .SetEase(eng::Ease::InCubic)
      .Unscaled();
  FadeLettering(banner, 1.0f, kBannerIn, 0.0f, 0.0f);
  if (!win)
    eng::TweenLocalRotation(banner.transform(), eng::Euler(0.0f, 0.0f, kLoseTilt), kBannerIn)
        .SetEase(eng::Ease::OutBack)
        .Unscaled();
  eng::Ref<eng::Image> bannerRef(banner);
  eng::TweenScale(banner.transform(), eng::Vec3(1.0f), kBannerIn)
      .SetEase(eng::Ease::OutBack)
      .Unscaled()
      .OnComplete([bannerRef, win, own, engine = &engine()] {
        // The banner has landed: now the fight's outcome is told in sound.
        PlaySound(engine, win ? sounds::kWinSting : sounds::kLoseSting);
        eng::Camera& camera = eng::Ref<eng::Camera>(eng::Camera::Main(*engine)).Checked();
        camera.Shake(kLandShakeTime, kLandShakeMagnitude);
        if (eng::Image* b = bannerRef.Get()) {
          eng::TweenScale(b->transform(), eng::Vec3(kLandPunch), kLandPunchTime)
              .SetEase(eng::Ease::OutQuad)
              .Loops(2, true)
              .Unscaled();
          eng::TweenColor(*b, eng::Color(own.x, own.y, own.z, 0.0f), kBannerOut)
              .Delay(kBannerOutDelay)
              .SetEase(eng::Ease::InCubic)
              .Unscaled();
          FadeLettering(*b, 0.0f, kBannerOut, kBannerOutDelay, std::nullopt);
        }
        eng::TweenRotation(camera.transform(), eng::Euler(-90.0f, 0.0f, 0.0f), kCameraTurn)
            .SetEase(eng::Ease::InCubic)
            .Unscaled();
        eng::TweenFieldOfView(camera, kKnockOutFov, kCameraTurn)
            .SetEase(eng::Ease::InCubic)
            .Unscaled()
            .OnComplete([engine] { GameController::Require(*engine).NextGameState(); });
      });
}

bool BattleUIController::IsWin() const { return _hp.size() == 2 && _hp[0] > 0 && _hp[1] <= 0; }

}  // namespace game
