#include "app/LevelLimit.h"

#include "engine/core/Engine.h"

namespace app {

bool LevelLimit::Reached(eng::Engine& engine) {
  if (limit_ <= 0) return false;
  const auto change = watch_.Changed(engine);
  if (!change) return false;
  // Only a scene load ends the results screen; a retry loads the same scene, so the scene's
  // name alone would not tell.
  const bool leftResults = phase_ == "Results" && change->phase != "Results";
  phase_ = change->phase;
  if (!leftResults || ++left_ < limit_) return false;
  engine.log().Info("stopping: " + std::to_string(left_) + (left_ == 1 ? " level" : " levels") + " played (--levels " +
                    std::to_string(limit_) + "), " + change->scene + " loaded next");
  return true;
}

}  // namespace app
