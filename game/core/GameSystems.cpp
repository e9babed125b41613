/*
 * Adds the engine systems in one fixed sequence, the only choice being whether a Renderer joins
 * them.
 */
#include "game/core/GameSystems.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PauseKeys.h"

namespace game {

void AddGameSystems(eng::Engine& engine, Drawing drawing) {
  engine.AddSystem<eng::Input>();
  // Left out when headless; the other five keep their order.
  if (drawing == Drawing::Drawn) engine.AddSystem<eng::Renderer>();
  engine.AddSystem<eng::UiSystem>();
  engine.AddSystem<eng::Audio>();
  engine.AddSystem<PauseKeys>();
  engine.AddSystem<eng::TweenSystem>();
}

}  // namespace game
