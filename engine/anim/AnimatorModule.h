#pragma once
#include <cstddef>

#include "engine/core/Scene.h"

namespace eng {

// Evaluates the scene's live animators once a frame in the animate stage, in the order they
// went live. It keeps no list of its own: the scene's registry knows them, also those moved
// in from another scene. Made by the first animator to go live (scene.Module<AnimatorModule>()).
class AnimatorModule final : public SceneModule {
 public:
  explicit AnimatorModule(Scene& scene) : scene_(scene) {}

  void AnimateStage(float dt) override;
  std::size_t count() const;

 private:
  Scene& scene_;
};

}  // namespace eng
