#include "game/core/PauseKeys.h"

#include "engine/input/Input.h"
#include "game/core/PauseMenu.h"

namespace game {

PauseKeys::PauseKeys(eng::Engine& engine) : input_(engine.System<eng::Input>()) {}

void PauseKeys::InputStage() {
  if (!input_.KeyWentDown(eng::Key::Escape) && !input_.KeyWentDown(eng::Key::Back)) return;
  if (PauseMenu* menu = PauseMenu::InScene()) menu->Toggle();
}

}  // namespace game
