#include "game/run/PartsCollector.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameController.h"
#include "game/run/PartComponent.h"
#include "game/run/TutorialController.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
constexpr float kRowHeight = 0.5f;
constexpr float kRowDepth = 1.5f;
const eng::Vec3 kRowEuler{-90.0f, 180.0f, 0.0f};
// Juice: the bar swells and settles back as it fills.
constexpr float kBarPop = 1.15f;
constexpr float kBarPopTime = 0.3f;

// From the fifth part on the bar stays full.
float Fill(int parts) { return std::min(static_cast<float>(parts) * PartsCollector::kFillPerPart, 1.0f); }

bool IsTutorial(eng::Engine& engine) {
  const GameController* gc = GameController::Instance(engine);
  return gc && gc->IsTutorial;
}
}  // namespace

void PartsCollector::Fields(eng::FieldVisitor& v) {
  // Five parts this far apart span 4.8 units: the row stays on the base's board, where the
  // construction camera frames it and the player picks its parts up.
  v.Field("_spaceBetweenParts", _spaceBetweenParts, eng::FieldRange{0.0, 1.2});
  v.Field("_teamIndex", _teamIndex, eng::FieldRange{0, 31});
  v.Field("_blastParticles", _blastParticles);
  v.Field("_progressImage", _progressImage, eng::Required);
  v.Field("_countText", _countText);
}

void PartsCollector::OnCreate() {
  // The base's row fills up to a win, a delivery at a time.
  transform().ReserveChildren(transform().childCount() + kPartsToWin);
  _partsCollected.reserve(transform().childCount() + kPartsToWin);
}

void PartsCollector::OnStart() {
  _partsCollected.clear();
  if (_progressImage) _barScale = _progressImage->transform().localScale();
  PlacePartsAtStart();
  ShowCount();
}

void PartsCollector::ShowCount() {
  eng::Text* text = _countText.Get();
  if (!text) return;
  // Past five (a rival's base keeps taking parts) the bar is full and reads so.
  const int n = std::min(GetCollectedPartsCount(), kPartsToWin);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d/%d", n, kPartsToWin);
  text->SetText(buffer);
}

void PartsCollector::PlacePartsAtStart() {
  if (!IsTutorial(engine())) return;
  for (PartComponent* part : object().GetComponentsInChildren<PartComponent>())
    _partsCollected.emplace_back(part->transform());
  PlaceParts();
  _progressImage->SetFillAmount(Fill(GetCollectedPartsCount()));
}

void PartsCollector::CollectPart(eng::Transform& partToCollect) {
  partToCollect.SetParent(&transform(), true);
  _partsCollected.emplace_back(partToCollect);
  if (TutorialController* tutorial = TutorialController::Instance(engine()))
    tutorial->RemovePartFromTutorial(partToCollect);
  PlaceParts();
  const int n = GetCollectedPartsCount();
  eng::TweenFillAmount(*_progressImage, Fill(n), kFillTime).SetEase(eng::Ease::OutCubic);
  PopBar();
  ShowCount();
  // The fanfare is the player's alone: a rival's full base has a sound of its own.
  const char* full = _teamIndex == 0 ? sounds::kBaseComplete : sounds::kRivalBaseComplete;
  PlaySound(*this, n == kPartsToWin ? full : sounds::kPartDeliver, _teamIndex == 0 ? 1.0f : kRivalVolume);
  if (n == kPartsToWin && _teamIndex == 0) GameController::Require(engine()).NextGameState();
}

void PartsCollector::PopBar() {
  eng::Transform& bar = _progressImage->transform();
  // Each pop starts from the swell, so quick deliveries never stack into a bigger bar.
  _barPop.Kill();
  _barPop = eng::TweenScale(bar, _barScale, kBarPopTime).From(_barScale * kBarPop).SetEase(eng::Ease::OutBack);
}

void PartsCollector::PlaceParts() {
  for (const auto& blast : _blastParticles)
    if (eng::ParticleEffect* e = blast.Get()) e->Play();
  const int n = GetCollectedPartsCount();
  const eng::Quat upright = eng::Euler(kRowEuler);
  for (int i = 0; i < n; ++i) {
    eng::Transform* part = _partsCollected[static_cast<std::size_t>(i)].Get();
    if (!part) continue;
    eng::TweenLocalPosition(*part, SlotPosition(i, n, _spaceBetweenParts), kLayoutTime);
    eng::TweenRotation(*part, upright, kLayoutTime).SetEase(eng::Ease::OutCubic);
  }
}

eng::Vec3 PartsCollector::SlotPosition(int i, int n, float spaceBetweenParts) {
  // Centred on the base: an even row straddles x = 0, an odd one has a part on it.
  const float c = n % 2 == 0 ? 0.5f : 0.0f;
  const int h = n / 2;
  return {spaceBetweenParts * (static_cast<float>(i - h) + c), kRowHeight, kRowDepth};
}

}  // namespace game
