#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/ITraffic.h"
#include "game/core/Singleton.h"

namespace game {

// Sends cars across the arena in waves while the run is on.
class CarSpawner : public Singleton<CarSpawner>, public ITraffic {
 public:
  // The wave delay a level gets when it sets none: a uniform draw from 2 to 5 s.
  static constexpr float kMinWait = 2.0f;
  static constexpr float kMaxWait = 5.0f;
  static constexpr float kShortestWait = 1.0f;  // what any level may ask for
  static constexpr float kSpawnChance = 0.5f;   // a point gets a car when a draw exceeds this

  void Fields(eng::FieldVisitor& v) override;

  void InitSpawner();
  void StartTraffic() override { InitSpawner(); }
  void StopTraffic() override { StopAllRoutines(); }
  eng::Vec2 WaveDelay() const { return _waveDelay; }

 private:
  eng::Routine SpawnCycle();
  void SpawnCar(eng::Transform& point);

  std::vector<eng::Ref<eng::Transform>> _spawnPoints;
  eng::TemplateRef _carPrefab;
  // Seconds between waves, drawn uniformly from [x, y]: levels thin or thicken traffic with it.
  eng::Vec2 _waveDelay{kMinWait, kMaxWait};
};

}  // namespace game
