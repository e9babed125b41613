#include "engine/anim/AnimComponents.h"

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/RunnerRig.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"

namespace eng {

namespace {

// An animator poses nothing without a rig: the model would stand still all level.
void EveryAnimatorHasARig(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<Animator>()) {
      if (const FieldValue* rig = c->Field("_rig"); rig && rig->node >= 0) continue;
      bool found = false;
      for (const CheckedComponent& other : s.components())
        found = found || (other.object == c->object && dynamic_cast<const Rig*>(s.Prototype(other)));
      if (!found)
        report.ErrorAt(s, *c, "",
                       "the Animator has no rig to drive: add a rig (RunnerRig) to its object or set its _rig");
    }
}

// A runner's expected bones are found by name below it; one missing stands still all level.
void RunnerRigsFindTheirBones(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<RunnerRig>()) {
      std::set<std::string, std::less<>> below;
      auto collect = [&](auto& self, int object) -> void {
        for (const int child : s.ChildrenOf(object)) {
          below.insert(s.objects()[static_cast<std::size_t>(child)].plan->name);
          self(self, child);
        }
      };
      collect(collect, c->object);
      for (const char* field : RunnerRig::kExpectedBoneFields) {
        const std::string name = s.ValueOf(*c, field).text;
        if (!name.empty() && !below.contains(name))
          report.ErrorAt(s, *c, field,
                         "no object named '" + name +
                             "' below the rig: that bone would stand still; rename the "
                             "child or set this field to its name");
      }
    }
}

}  // namespace

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<RunnerRig>("RunnerRig");
  registry.AddSceneRule("EveryAnimatorHasARig", EveryAnimatorHasARig);
  registry.AddSceneRule("RunnerRigsFindTheirBones", RunnerRigsFindTheirBones);
}

}  // namespace eng
