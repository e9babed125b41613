#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The pause overlay and the sound switch of a level. Escape or Back (PauseKeys) opens and
// closes it; while it is open the engine is paused (Engine::SetPaused), so the level stands
// exactly still, and only canvases that work while paused take taps. It also keeps every
// sound icon and the menu's sound label showing the stored choice.
class PauseMenu : public eng::Behaviour {
 public:
  void Fields(eng::FieldVisitor& v) override;

  // The live menu of the loaded scenes, or null (the boot scene has none).
  static PauseMenu* InScene();

  void Open();
  void Close();
  void Toggle() { open_ ? Close() : Open(); }
  bool isOpen() const { return open_; }

  // Button actions.
  void Resume() { Close(); }
  void ToggleSound();
  // Progress is saved as it is reached, so leaving needs nothing more.
  void Quit();

  static std::string SoundLabel(bool on) { return on ? "Sound: On" : "Sound: Off"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSoundChoice();

  eng::Ref<eng::SceneObject> _overlay;
  eng::Ref<eng::Transform> _panel;
  eng::Ref<eng::Text> _soundLabel;
  std::vector<eng::Ref<eng::SceneObject>> _shownWhenSoundOn;
  std::vector<eng::Ref<eng::SceneObject>> _shownWhenSoundOff;
  float _popInSeconds = 0.25f;
  bool open_ = false;
};

}  // namespace game
