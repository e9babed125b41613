/*
 * Makes Animator known to the component registry and adds a scene rule that reports an error for
 * an animator with neither a `_rig` set nor a Rig on its own object.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"

namespace eng {

namespace {

// An animator poses nothing without a rig: the model would stand still all level.
void EveryAnimatorHasARig(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<Animator>()) {
      // A set `_rig` is enough; what its node holds is not looked at here.
      if (const FieldValue* rig = c->Field("_rig"); rig && rig->node >= 0) continue;
      bool found = false;
      // The cast on the prototype accepts any class derived from Rig.
      for (const CheckedComponent& other : s.components())
        found = found || (other.object == c->object && dynamic_cast<const Rig*>(s.Prototype(other)));
      if (!found)
        report.ErrorAt(s, *c, "", "the Animator has no rig to drive: add a rig to its object or set its _rig");
    }
}

}  // namespace

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.AddSceneRule("EveryAnimatorHasARig", EveryAnimatorHasARig);
}

}  // namespace eng
