/*
 * Turns state that is polled once a frame into rare events: a watcher compares the scene name and
 * phase number with the pair it saw last, and a logger with a watcher of its own writes one line
 * per difference.
 */
#include "app/PhaseWatch.h"

#include "engine/core/Engine.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameController.h"

namespace app {

std::optional<PhaseWatch::Change> PhaseWatch::Changed(eng::Engine& engine) {
  const std::string& scene = engine.scene().name();
  const game::GameController* controller = game::GameController::Instance(engine);
  const int phase = controller ? static_cast<int>(controller->CurrentGameState()) : -1;
  // Without a controller phase is -1, while phase_ starts at -2, so the first call reports a
  // change even then.
  if (scene == scene_ && phase == phase_) return std::nullopt;
  scene_ = scene;
  phase_ = phase;
  return Change{scene, phase < 0 ? "loaded" : game::GameController::PhaseName(phase)};
}

void PhaseLog::AfterFrame(eng::Engine& engine) {
  const auto change = watch_.Changed(engine);
  if (!change) return;
  std::string line =
      "phase: " + change->phase + " (" + change->scene + ", frame " + std::to_string(engine.time().frameCount) + ")";
  // The results say how the battle went, so a headless run shows the balance of each level.
  if (change->phase == "Results")
    if (game::BattleUIController* health = game::BattleUIController::Instance(engine)) {
      const std::vector<int>& hp = health->GetHPs();
      line += health->IsWin() ? ": won" : ": lost";
      // Other than two entries, the line ends at won or lost.
      if (hp.size() == 2) line += ", hit points " + std::to_string(hp[0]) + " to " + std::to_string(hp[1]);
    }
  engine.log().Info(line);
}

}  // namespace app
