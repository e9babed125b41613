#pragma once
#include "game/core/Analytics.h"
#include "game/core/Singleton.h"

namespace game {

// The two stored numbers: the player's level and the level scene to play next.
class LevelManager : public Singleton<LevelManager> {
 public:
  static constexpr const char* GLOBAL_LEVEL = "GLOBAL_LEVEL";
  static constexpr const char* CURRENT_LEVEL = "CURRENT_LEVEL";
  // Scenes 1..kLastLevel are levels; anything else stored under CURRENT_LEVEL is corrupt.
  static constexpr int kFirstLevel = 1;
  static constexpr int kLastLevel = 15;
  static constexpr int kWrapTo = 2;

  void OnGameStart();
  void OnWin();
  void OnLose();
  void IncreaseCurrentLevel();
  void LoadLevel();

  // The scene CURRENT_LEVEL names, or the first level (logged) when it names none.
  static int StoredLevelScene();

 protected:
  void OnStart() override;  // set-up on first activation

 private:
  // A CURRENT_LEVEL that names no level scene (missing, 0, past the levels) becomes the
  // scene actually playing.
  void KeepPlayedScene();
  void Report(LevelState state);
  int _levelsCount = 16;
};

}  // namespace game
