#include "game/run/CarSpawner.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "game/core/GameController.h"
#include "game/run/CarComponent.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {

void CarSpawner::Fields(eng::FieldVisitor& v) {
  v.Field("_spawnPoints", _spawnPoints);
  v.Field("_carPrefab", _carPrefab, eng::Required);
  // A car takes 0.7 s to pass a point at 4 units a second: waves less than a second apart
  // close a lane into a wall of cars the runner cannot cross.
  v.Field("_waveDelay", _waveDelay, eng::FieldRange{kShortestWait, 600.0});
}

void CarSpawner::InitSpawner() { StartRoutine(SpawnCycle()); }

eng::Routine CarSpawner::SpawnCycle() {
  while (GameController::Require(engine()).CurrentGameState() == GameController::GameState::RunningState) {
    co_await eng::WaitSeconds{engine().random().Range(_waveDelay.x, _waveDelay.y)};
    bool spawned = false;
    for (const eng::Ref<eng::Transform>& point : _spawnPoints) {
      // Drawn for every point, gone or not, so a level that loses a lane still replays
      // its other lanes the same way from one seed.
      const float u = engine().random().Value();
      if (u > kSpawnChance && point) {
        SpawnCar(*point);
        spawned = true;
      }
    }
    // One warning a wave, however many lanes it fills: the player hears traffic coming.
    if (spawned) PlaySound(*this, sounds::kCarApproach);
  }
}

void CarSpawner::SpawnCar(eng::Transform& point) {
  if (!_carPrefab) throw std::runtime_error("CarSpawner._carPrefab is empty: set it to the car template");
  // Under its lane, so a level that moves or removes a lane takes its cars with it.
  eng::SceneObject& car = eng::Instantiate(engine(), *_carPrefab, point.position(), point.rotation(), &point);
  CarComponent* component = car.GetComponent<CarComponent>();
  if (!component) {
    eng::Destroy(car);
    throw std::runtime_error("car template " + _carPrefab->path() + " has no CarComponent on its root");
  }
  component->Init();
}

}  // namespace game
