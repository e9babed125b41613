#include "game/core/Loader.h"

#include "engine/core/Engine.h"
#include "engine/data/ProgressStore.h"
#include "game/core/LevelManager.h"

namespace game {

void Loader::OnStart() { StartRoutine(Boot()); }

eng::Routine Loader::Boot() {
  engine().time().targetFrameRate = kTargetFrameRate;
  co_await eng::WaitSeconds{kBootDelay};
  engine().LoadScene(LevelManager::StoredLevelScene(engine().Service<eng::ProgressStore>()));
}

}  // namespace game
