#include "game/core/LevelManager.h"

#include "engine/data/ProgressStore.h"
#include "game/core/Analytics.h"

namespace game {

void LevelManager::OnStart() {
  eng::ProgressStore& store = eng::Progress();
  if (store.HasKey(GLOBAL_LEVEL)) {
    if (store.GetInt(GLOBAL_LEVEL) > 0) {
      KeepPlayedScene();
      return;
    }
    // The game never stores a level below 1, so such a file is damaged: it is kept aside
    // like any other, and the game starts over as on a fresh install.
    store.SetAsideAsDamaged(GLOBAL_LEVEL, "a level of 1 or more");
  }
  store.SetInts({{GLOBAL_LEVEL, 1}, {CURRENT_LEVEL, 1}});
}

void LevelManager::KeepPlayedScene() {
  eng::ProgressStore& store = eng::Progress();
  if (store.HasKey(CURRENT_LEVEL)) {
    const int stored = store.GetInt(CURRENT_LEVEL);
    if (stored >= kFirstLevel && stored <= kLastLevel) return;
  }
  // The boot played another scene in place of one that names none; the next win must count
  // on from the scene played, or it would lead back to the tutorial.
  const int played = object().scene().buildIndex();
  store.SetInt(CURRENT_LEVEL, played >= kFirstLevel && played <= kLastLevel ? played : kFirstLevel);
}

void LevelManager::Report(LevelState state) {
  if (Analytics* analytics = Analytics::Instance()) analytics->LevelEvent(eng::Progress().GetInt(GLOBAL_LEVEL), state);
}

void LevelManager::OnGameStart() { Report(LevelState::start); }

void LevelManager::OnWin() {
  Report(LevelState::complete);
  IncreaseCurrentLevel();
}

void LevelManager::OnLose() { Report(LevelState::fail); }

void LevelManager::IncreaseCurrentLevel() {
  eng::ProgressStore& store = eng::Progress();
  const int global = store.GetInt(GLOBAL_LEVEL) + 1;
  int current = store.GetInt(CURRENT_LEVEL) + 1;
  // Only 16 occurs in play; any other value outside the levels would name no scene.
  if (current == _levelsCount || current < kFirstLevel || current > kLastLevel) current = kWrapTo;
  // Both numbers of one win reach the disk together.
  store.SetInts({{GLOBAL_LEVEL, global}, {CURRENT_LEVEL, current}});
}

int LevelManager::StoredLevelScene() {
  eng::ProgressStore& store = eng::Progress();
  if (!store.HasKey(CURRENT_LEVEL)) return kFirstLevel;
  const int stored = store.GetInt(CURRENT_LEVEL);
  if (stored >= kFirstLevel && stored <= kLastLevel) return stored;
  eng::Log::Warning("stored CURRENT_LEVEL " + std::to_string(stored) + " names no level scene; loading level 1");
  return kFirstLevel;
}

void LevelManager::LoadLevel() { eng::Engine::Get().LoadScene(StoredLevelScene()); }

}  // namespace game
