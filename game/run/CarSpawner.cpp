#include "game/run/CarSpawner.h"

#include "engine/data/Fields.h"

namespace game {

void CarSpawner::Fields(eng::FieldVisitor& v) {
  v.Field("_spawnPoints", _spawnPoints);
  v.Field("_carPrefab", _carPrefab, eng::Required);
}
void CarSpawner::InitSpawner() {}
eng::Routine CarSpawner::SpawnCycle() { co_return; }
void CarSpawner::SpawnCar(eng::Transform&) {}

}  // namespace game
