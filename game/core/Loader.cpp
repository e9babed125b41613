#include "game/core/Loader.h"

#include "engine/core/Engine.h"
#include "game/core/LevelManager.h"

namespace game {

void Loader::OnStart() { StartRoutine(Boot()); }

eng::Routine Loader::Boot() {
  eng::Engine::Get().time().targetFrameRate = kTargetFrameRate;
  co_await eng::WaitSeconds{kBootDelay};
  eng::Engine::Get().LoadScene(LevelManager::StoredLevelScene(engine()));
}

}  // namespace game
