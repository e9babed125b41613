#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace game {

// The pause overlay and the sound switch of a level. Escape or Back (PauseKeys) opens and
// closes it; while it is open the engine is paused (Engine::SetPaused), so the level stands
// exactly still, and only canvases that work while paused take taps. It also keeps every
// sound icon and the menu's sound label showing the stored choice.
class PauseMenu : public eng::Behaviour {
 public:
  void Fields(eng::FieldVisitor& v) override;

  // The live menu of the loaded scenes, or null (the boot scene has none).
  static PauseMenu* InScene(eng::Engine& engine);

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

  // The results list fills the screen under the HUD's corner: the sound button moves to
  // the bottom left, beside the list's own button, so it never covers the player's row.
  void MoveSoundButtonForResults();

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
  eng::Ref<eng::UiRect> _hudSoundButton;   // optional: stays where it is on the results
  eng::Vec2 _resultsCorner{0.0f, 0.0f};    // anchor and pivot there, 0..1 of the screen
  eng::Vec2 _resultsOffset{48.0f, 70.0f};  // from that corner, in reference units
  bool open_ = false;
};

}  // namespace game
