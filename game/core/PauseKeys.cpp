#include "game/core/PauseKeys.h"

#include "engine/input/Input.h"
#include "game/core/PauseMenu.h"

namespace game {

PauseKeys::PauseKeys(eng::Engine& engine) : engine_(engine), input_(engine.System<eng::Input>()) {}

void PauseKeys::InputStage() {
  // Back from a call or another window: the game waits paused for the player. Read from the
  // input, not the window, so a recording that lost focus replays the same way.
  if (input_.FocusWasLost()) {
    if (PauseMenu* menu = PauseMenu::InScene(engine_)) menu->Open();
    return;
  }
  if (!input_.KeyWentDown(eng::Key::Escape) && !input_.KeyWentDown(eng::Key::Back)) return;
  if (PauseMenu* menu = PauseMenu::InScene(engine_)) menu->Toggle();
}

}  // namespace game
