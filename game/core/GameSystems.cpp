#include "game/core/GameSystems.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PauseKeys.h"

namespace game {

void AddGameSystems(eng::Engine& engine) {
  engine.AddSystem<eng::Input>();
  // Harmless without a picture: with no GL context current it draws nothing.
  engine.AddSystem<eng::Renderer>();
  engine.AddSystem<eng::UiSystem>();
  engine.AddSystem<eng::Audio>();
  engine.AddSystem<PauseKeys>();
  engine.AddSystem<eng::TweenSystem>();
}

}  // namespace game
