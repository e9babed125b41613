#include "game/core/LevelManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ProgressStore.h"
#include "game/core/Analytics.h"

namespace game {
namespace {
// An earlier build wrapped a win at the largest integer around to this. No count of wins
// reaches it any other way, so it is read as the top rather than thrown away with the file.
constexpr int kWrappedWin = std::numeric_limits<int>::min();

bool PastTheTop(int level) { return level > LevelManager::kLastLevelNumber || level == kWrappedWin; }

bool NamesLevelScene(long long scene) {
  return scene >= LevelManager::kFirstLevel && scene <= LevelManager::kLastLevel;
}
}  // namespace

std::optional<LevelManager::StoredRange> LevelManager::RangeOf(std::string_view key) {
  if (key == GLOBAL_LEVEL) return StoredRange{kFirstLevel, kLastLevelNumber};
  if (key == CURRENT_LEVEL) return StoredRange{kFirstLevel, kLastLevel};
  return std::nullopt;
}

std::optional<std::string> LevelManager::OutOfRange(std::string_view key, long long value) {
  const std::optional<StoredRange> range = RangeOf(key);
  if (!range || (value >= range->min && value <= range->max)) return std::nullopt;
  return std::string(key) + " " + std::to_string(value) + " is outside " + std::to_string(range->min) + " to " +
         std::to_string(range->max);
}

int LevelManager::PlayedLevel(const eng::ProgressStore& progress) {
  const int stored = progress.GetInt(GLOBAL_LEVEL);
  if (PastTheTop(stored)) return kLastLevelNumber;
  return stored < kFirstLevel ? 0 : stored;
}

void LevelManager::OnStart() {
  eng::ProgressStore& store = progress();
  if (store.HasKey(GLOBAL_LEVEL)) {
    const int stored = store.GetInt(GLOBAL_LEVEL);
    if (PastTheTop(stored)) {
      const std::string where = store.file() ? store.file()->string() : std::string("progress");
      const std::string why = stored == kWrappedWin ? " is a win at the top that an earlier version wrapped around"
                                                    : " is past the last one, " + std::to_string(kLastLevelNumber);
      log().Warning(where + ": " + eng::JsonPointerKey("", GLOBAL_LEVEL) + ": the level number " +
                    std::to_string(stored) + why + ": playing on at " + std::to_string(kLastLevelNumber));
      store.SetInt(GLOBAL_LEVEL, kLastLevelNumber);
    }
    if (store.GetInt(GLOBAL_LEVEL) >= kFirstLevel) {
      KeepPlayedScene();
      return;
    }
    // The game never stores a level below 1, so such a file is damaged: it is kept aside
    // like any other, and the game starts over as on a fresh install.
    store.SetAsideAsDamaged(GLOBAL_LEVEL, "a level of 1 to " + std::to_string(kLastLevelNumber));
  }
  store.SetInts({{GLOBAL_LEVEL, 1}, {CURRENT_LEVEL, 1}});
}

void LevelManager::KeepPlayedScene() {
  eng::ProgressStore& store = progress();
  if (store.HasKey(CURRENT_LEVEL)) {
    const int stored = store.GetInt(CURRENT_LEVEL);
    if (NamesLevelScene(stored)) return;
  }
  // The boot played another scene in place of one that names none; the next win must count
  // on from the scene played, or it would lead back to the tutorial.
  const int played = object().scene().buildIndex();
  store.SetInt(CURRENT_LEVEL, NamesLevelScene(played) ? played : kFirstLevel);
}

void LevelManager::Report(LevelState state) {
  if (Analytics* analytics = Analytics::Instance(engine())) analytics->LevelEvent(PlayedLevel(progress()), state);
}

void LevelManager::OnGameStart() { Report(LevelState::start); }

void LevelManager::OnWin() {
  Report(LevelState::complete);
  IncreaseCurrentLevel();
}

void LevelManager::OnLose() { Report(LevelState::fail); }

void LevelManager::IncreaseCurrentLevel() {
  eng::ProgressStore& store = progress();
  const int global = std::min(PlayedLevel(store) + 1, kLastLevelNumber);
  // Only 16 occurs in play; any other value outside the levels would name no scene.
  const long long next = static_cast<long long>(store.GetInt(CURRENT_LEVEL)) + 1;
  const int current = next == _levelsCount || !NamesLevelScene(next) ? kWrapTo : static_cast<int>(next);
  // Both numbers of one win reach the disk together.
  store.SetInts({{GLOBAL_LEVEL, global}, {CURRENT_LEVEL, current}});
}

int LevelManager::StoredLevelScene(const eng::ProgressStore& store) {
  if (!store.HasKey(CURRENT_LEVEL)) return kFirstLevel;
  const int stored = store.GetInt(CURRENT_LEVEL);
  if (NamesLevelScene(stored)) return stored;
  store.log().Warning("stored CURRENT_LEVEL " + std::to_string(stored) + " names no level scene; loading level 1");
  return kFirstLevel;
}

void LevelManager::LoadLevel() { engine().LoadScene(StoredLevelScene(progress())); }

eng::ProgressStore& LevelManager::progress() const { return engine().Service<eng::ProgressStore>(); }

}  // namespace game
