#pragma once

namespace eng {
class ComponentRegistry;

// Animator, RunnerRig.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace eng
