/*
 * Ties each navigation component type to the name it is registered under, so the registry passed
 * in can refer to it by that string.
 */
#include "engine/nav/NavComponents.h"

#include "engine/data/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavWalkable.h"

namespace eng {

void RegisterNavComponents(ComponentRegistry& registry) {
  registry.Register<NavAgent>("NavAgent");
  registry.Register<NavWalkable>("NavWalkable");
  registry.Register<NavObstacle>("NavObstacle");
  registry.Register<NavSettings>("NavSettings");
}

}  // namespace eng
