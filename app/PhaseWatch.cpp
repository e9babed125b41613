#include "app/PhaseWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"

namespace app {

std::optional<PhaseWatch::Change> PhaseWatch::Changed(eng::Engine& engine) {
  const std::string& scene = engine.scene().name();
  const game::GameController* controller = game::GameController::Instance();
  const int phase = controller ? static_cast<int>(controller->CurrentGameState()) : -1;
  if (scene == scene_ && phase == phase_) return std::nullopt;
  scene_ = scene;
  phase_ = phase;
  return Change{scene, phase < 0 ? "loaded" : game::GameController::PhaseName(phase)};
}

void PhaseLog::AfterFrame(eng::Engine& engine) {
  if (const auto change = watch_.Changed(engine))
    eng::Log::Info("phase: " + change->phase + " (" + change->scene + ", frame " + std::to_string(engine.time().frameCount) + ")");
}

}  // namespace app
