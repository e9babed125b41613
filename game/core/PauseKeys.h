#pragma once
#include "engine/core/Engine.h"

namespace eng {
class Input;
}

namespace game {

// Escape on a keyboard, Back on a phone: opens or closes the level's pause menu. An engine
// system, since its input stage runs in paused frames too, where no behaviour does.
class PauseKeys final : public eng::EngineSystem {
 public:
  explicit PauseKeys(eng::Engine& engine);
  void InputStage() override;

 private:
  eng::Engine& engine_;
  eng::Input& input_;
};

}  // namespace game
