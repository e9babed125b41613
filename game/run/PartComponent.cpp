#include "game/run/PartComponent.h"

#include "engine/render/ParticleEffect.h"
#include "game/core/GameController.h"
#include "game/run/PartsCollector.h"

namespace game {

void PartComponent::OnStart() {
  _particleSystem = GetComponentInChildren<eng::ParticleEffect>();
  // Parts a level places on a base belong to that team already.
  _isPickable = GetComponentInParent<PartsCollector>(true) == nullptr;
}

void PartComponent::SetPickable(bool isPickable) {
  // Once the run is over the field freezes: a part landing late keeps its state and glow.
  GameController* gc = GameController::Instance(engine());
  if (!gc || gc->CurrentGameState() != GameController::GameState::RunningState) return;
  _isPickable = isPickable;
  eng::ParticleEffect* glow = _particleSystem.Get();
  if (!glow) return;
  if (isPickable)
    glow->Play();
  else
    glow->Stop();
}

}  // namespace game
