#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/run/Runner.h"

namespace eng {
class Collider;
}  // namespace eng

namespace game {

class PartsCollector;

// A rival runner: seeks a random field part for three seconds at a time and runs home
// whenever it carries one, until its base holds its quota (fewer for later rivals).
class EnemyComponent : public Runner {
 public:
  static constexpr int kQuotaBase = 6;  // quota = kQuotaBase - team index
  static constexpr float kStint = 3.0f;

  EnemyComponent() : Runner(false) {}
  void Init() override;
  bool IsPlayersRunner() const override { return false; }
  int GetTeamIndex() const override { return _enemyIndex; }
  void WarpToZero();

  // MoveCycle's candidate parts as they stand now (empty before it gathered them).
  const std::vector<eng::Ref<eng::Transform>>& PartsOnFloor() const { return _partsOnFloor; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine MoveCycle();
  void MovementAnimation();
  bool QuotaReached() const;

  int _enemyIndex = 0;
  eng::Ref<PartsCollector> _partCollector;
  std::vector<eng::Ref<eng::Transform>> _partsOnFloor;  // MoveCycle's working list
};

}  // namespace game
