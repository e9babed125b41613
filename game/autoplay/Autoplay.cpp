/*
 * Gives the bot its turn in the late-frame call: the game's current phase picks a pilot, and that
 * pilot moves the one finger they all share. With no controller, or no pilot for the phase, the
 * finger is lifted.
 */
#include "game/autoplay/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/autoplay/BattlePilot.h"
#include "game/autoplay/BoardPilot.h"
#include "game/autoplay/ResultsPilot.h"
#include "game/autoplay/RunPilot.h"

namespace game {

Autoplay& Autoplay::Begin(eng::Engine& engine) {
  Autoplay& bot = engine.persistentScene().CreateObject("Autoplay").AddComponent<Autoplay>();
  bot.finger_.emplace(engine);
  bot.AddPilot(std::make_unique<RunPilot>());
  bot.AddPilot(std::make_unique<BoardPilot>());
  bot.AddPilot(std::make_unique<BattlePilot>());
  bot.AddPilot(std::make_unique<ResultsPilot>());
  return bot;
}

Pilot* Autoplay::PilotFor(GameController::GameState phase) const {
  // The first pilot added that accepts the phase wins, so the order of the AddPilot calls settles
  // any overlap.
  for (const auto& p : pilots_)
    if (p->Flies(phase)) return p.get();
  return nullptr;
}

void Autoplay::OnLateFrame() {
  if (!finger_) return;  // made only by Begin
  const GameController* controller = GameController::Instance(engine());
  Pilot* pilot = controller ? PilotFor(controller->CurrentGameState()) : nullptr;
  if (pilot)
    pilot->Fly(*finger_);
  else
    finger_->Lift();
}

// A bot switched off leaves no finger pressed on the screen behind it.
void Autoplay::OnDisable() {
  if (finger_) finger_->Lift();
}

}  // namespace game
