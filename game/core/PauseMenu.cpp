#include "game/core/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundChoice.h"

namespace game {

void PauseMenu::Fields(eng::FieldVisitor& v) {
  v.Field("_overlay", _overlay, eng::Required);
  v.Field("_panel", _panel, eng::Required);
  v.Field("_soundLabel", _soundLabel, eng::Required);
  v.Field("_shownWhenSoundOn", _shownWhenSoundOn);
  v.Field("_shownWhenSoundOff", _shownWhenSoundOff);
  v.Field("_popInSeconds", _popInSeconds, {0.0, 5.0});
  v.Field("_hudSoundButton", _hudSoundButton);
  v.Field("_resultsCorner", _resultsCorner, {0.0, 1.0});
  // Past the reference canvas's long side the button is off every screen, whichever corner.
  v.Field("_resultsOffset", _resultsOffset, {-1920.0, 1920.0});
}

void PauseMenu::MoveSoundButtonForResults() {
  eng::UiRect* rect = _hudSoundButton.Get();
  if (!rect) return;
  // Anchor and pivot share the corner, so the offset is measured between matching corners: with
  // (0, 0) and (48, 70) the button's own bottom left lies 48 across and 70 up from the screen's.
  rect->SetAnchor(_resultsCorner);
  rect->SetPivot(_resultsCorner);
  rect->transform().SetLocalPosition(eng::Vec3(_resultsOffset, 0.0f));
}

PauseMenu* PauseMenu::InScene(eng::Engine& engine) { return eng::FirstLive<PauseMenu>(engine); }

void PauseMenu::OnEnable() { ShowSoundChoice(); }

// A menu taken away while open (its scene unloading) must not leave the next scene paused.
void PauseMenu::OnDisable() {
  if (open_) Close();
}

void PauseMenu::Open() {
  if (open_) return;
  open_ = true;
  engine().SetPaused(true);
  _overlay->SetActive(true);
  ShowSoundChoice();
  eng::KillTweensOf(*_panel);
  _panel->SetLocalScale(eng::Vec3(0.6f));
  eng::TweenScale(*_panel, eng::Vec3(1.0f), _popInSeconds).SetEase(eng::Ease::OutBack).WhilePaused();
}

void PauseMenu::Close() {
  if (!open_) return;
  open_ = false;
  if (_panel) {
    eng::KillTweensOf(*_panel);
    _panel->SetLocalScale(eng::Vec3(1.0f));
  }
  if (_overlay) _overlay->SetActive(false);
  engine().SetPaused(false);
}

void PauseMenu::ToggleSound() {
  SetSoundOn(engine(), !SoundOn(engine()));
  ShowSoundChoice();
}

void PauseMenu::Quit() { engine().RequestQuit(); }

void PauseMenu::ShowSoundChoice() {
  const bool on = SoundOn(engine());
  if (_soundLabel) _soundLabel->SetText(SoundLabel(on));
  for (auto& o : _shownWhenSoundOn)
    if (o) o->SetActive(on);
  for (auto& o : _shownWhenSoundOff)
    if (o) o->SetActive(!on);
}

}  // namespace game
