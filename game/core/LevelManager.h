#pragma once
#include <optional>
#include <string>
#include <string_view>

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
  // GLOBAL_LEVEL counts from 1 and stops here: a million wins is years of play, and it keeps
  // the rival's growth exact in single precision. A win at the top keeps the player there.
  static constexpr int kLastLevelNumber = 999999;

  // What each stored number may hold; the game never writes one outside it.
  struct StoredRange {
    int min;
    int max;
  };
  // Nullopt for a key the game does not keep.
  static std::optional<StoredRange> RangeOf(std::string_view key);
  // Why `value` cannot be stored under `key` ("GLOBAL_LEVEL 0 is outside 1 to 999999"), or
  // nullopt when it can (an unknown key holds anything: the game never reads it).
  static std::optional<std::string> OutOfRange(std::string_view key, long long value);
  // The stored level number as the game plays it: 1 to kLastLevelNumber, or 0 while none is
  // stored (the level's set-up stores one).
  static int PlayedLevel();

  void OnGameStart();
  void OnWin();
  void OnLose();
  void IncreaseCurrentLevel();
  void LoadLevel();

  // The scene CURRENT_LEVEL names, or the first level (logged) when it names none.
  static int StoredLevelScene(eng::Engine& engine);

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
