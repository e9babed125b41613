#include "engine/anim/AnimatorModule.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

void AnimatorModule::AnimateStage(float dt) {
  Engine* engine = scene_.engine();
  const float unscaledDt = engine ? engine->time().unscaledDeltaTime : dt;
  // A rig may create or hide animators while posing: the registry's walk allows it.
  for (Animator* a : scene_.Live<Animator>())
    Engine::Guard(*a, "animate", [&] { a->Evaluate(a->unscaledTime() ? unscaledDt : dt); });
}

std::size_t AnimatorModule::count() const { return scene_.registry().Count<Animator>(); }

}  // namespace eng
