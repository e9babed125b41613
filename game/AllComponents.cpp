/*
 * Gathers the engine's and the game's registration calls behind one function that fills whichever
 * registry the caller passes in, local or global.
 */
#include "game/AllComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/construction/ConstructionComponents.h"
#include "game/core/GameComponents.h"
#include "game/results/ResultsComponents.h"
#include "game/run/RunComponents.h"

namespace game {
void RegisterAllComponents(eng::ComponentRegistry& registry) {
  eng::RegisterPhysicsComponents(registry);
  eng::RegisterNavComponents(registry);
  eng::RegisterAnimComponents(registry);
  eng::RegisterRenderComponents(registry);
  eng::RegisterUiComponents(registry);
  // A new group of game components needs its own call here, or this function leaves its types out
  // of the registry.
  RegisterGameComponents(registry);
  RegisterRunComponents(registry);
  RegisterConstructionComponents(registry);
  RegisterBattleComponents(registry);
  RegisterResultsComponents(registry);
}
}  // namespace game
