#pragma once

namespace eng {
class ComponentRegistry;

// Animator, and the rule that every animator has a rig to drive.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace eng
