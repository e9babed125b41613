#pragma once

namespace eng {
class ComponentRegistry;

// Animator, RunnerRig, RobotRig.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace eng
