/*
 * Registers the animator and the runner rig in the given component registry under their type
 * names.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RunnerRig.h"
#include "engine/data/Registry.h"

namespace eng {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<RunnerRig>("RunnerRig");
}

}  // namespace eng
