#pragma once

namespace eng {
class ComponentRegistry;

// NavAgent, NavWalkable, NavObstacle, NavSettings.
void RegisterNavComponents(ComponentRegistry& registry);
}  // namespace eng
