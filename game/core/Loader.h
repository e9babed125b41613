#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Boot scene: asks for 60 fps, waits a second and opens the stored level.
class Loader : public eng::Behaviour {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr float kBootDelay = 1.0f;

 protected:
  void OnStart() override;

 private:
  eng::Routine Boot();
};

}  // namespace game
