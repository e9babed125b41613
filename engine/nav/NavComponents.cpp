#include "engine/nav/NavComponents.h"

#include "engine/core/Scene.h"
#include "engine/data/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavWorld.h"

namespace eng {

namespace {

// A level whose floors cannot bake plays with agents standing still: --validate tells it at the
// first floor, with the bake's own reason (it names the boxes at fault).
void FloorsBake(const BuiltScene& scene, SceneReport& report) {
  const std::vector<NavWalkable*> floors = scene.All<NavWalkable>();
  NavWorld* world = scene.scene().FindModule<NavWorld>();
  if (floors.empty() || !world) return;
  const NavBakeReport& bake = world->lastBake();
  if (bake.walkables == 0 || bake.error.empty()) return;
  report.Error(scene.PointerOf(*floors.front()), "the navmesh cannot be baked: " + bake.error);
}

}  // namespace

void RegisterNavComponents(ComponentRegistry& registry) {
  registry.Register<NavAgent>("NavAgent");
  registry.Register<NavWalkable>("NavWalkable");
  registry.Register<NavObstacle>("NavObstacle");
  registry.Register<NavSettings>("NavSettings");
  registry.AddBuiltSceneRule<NavWalkable>("FloorsBake", FloorsBake);
}

}  // namespace eng
