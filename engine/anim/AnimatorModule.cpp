#include "engine/anim/AnimatorModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

AnimatorModule::~AnimatorModule() {
  // Whatever is still listed went to another scene (kept across a load) before this one
  // ended: that scene's module drives it from now on.
  for (auto& ref : animators_)
    if (Animator* a = ref.Get(); a && a->IsLive() && &a->object().scene() != &scene_)
      a->object().scene().Module<AnimatorModule>().Add(*a);
}

void AnimatorModule::Add(Animator& animator) {
  for (auto& a : animators_)
    if (a == &animator) return;
  animators_.emplace_back(animator);
}

void AnimatorModule::Remove(Animator& animator) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [&](const Ref<Animator>& a) { return a == &animator; }),
                   animators_.end());
}

void AnimatorModule::AnimateStage(float dt) {
  Engine* engine = Engine::Current();
  const float unscaledDt = engine ? engine->time().unscaledDeltaTime : dt;
  // A rig may create or hide animators while posing: walk a copy.
  std::vector<Ref<Animator>> snapshot = animators_;
  for (auto& ref : snapshot) {
    Animator* a = ref.Get();
    if (!a || !a->IsLive()) continue;
    if (&a->object().scene() != &scene_) {
      // Its tree was kept across a load: the new scene's module takes over.
      Remove(*a);
      a->object().scene().Module<AnimatorModule>().Add(*a);
      continue;
    }
    Engine::Guard(*a, "animate", [&] { a->Evaluate(a->unscaledTime() ? unscaledDt : dt); });
  }
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                   animators_.end());
}

}  // namespace eng
