#include "game/AllComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/BoardSceneRules.h"
#include "game/battle/Register.h"
#include "game/construction/Register.h"
#include "game/core/Register.h"
#include "game/results/Register.h"
#include "game/run/Register.h"

namespace game {
void RegisterAllComponents(eng::ComponentRegistry& registry) {
  // The scene rules compare a level's objects with each other, and every runner, robot and
  // part is a template's copy built as it spawns, so a file's size sets the cost of its load
  // and of every frame. The largest level holds under 900 objects once its templates are
  // laid out, and no object more than 60 children.
  registry.SetFileLimits({.objects = 2048, .children = 256});
  eng::RegisterPhysicsComponents(registry);
  eng::RegisterNavComponents(registry);
  eng::RegisterAnimComponents(registry);
  eng::RegisterRenderComponents(registry);
  eng::RegisterUiComponents(registry);
  core::Register(registry);
  run::Register(registry);
  construction::Register(registry);
  // The board's rules relate it to the run's base and part templates, so they sit above both.
  board_rules::AddTo(registry);
  battle::Register(registry);
  results::Register(registry);
}
}  // namespace game
