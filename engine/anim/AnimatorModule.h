#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace eng {

class Animator;

// The scene's live animators, evaluated once a frame in the animate stage in the order
// they went live. Reach it with scene.Module<AnimatorModule>().
class AnimatorModule final : public SceneModule {
 public:
  explicit AnimatorModule(Scene& scene) : scene_(scene) {}
  ~AnimatorModule() override;

  void AnimateStage(float dt) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t count() const { return animators_.size(); }

 private:
  Scene& scene_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace eng
