#include "game/run/EnemyComponent.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/core/GameController.h"
#include "game/core/Layers.h"
#include "game/core/ProfileController.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"

namespace game {
namespace {
bool RunIsOn(eng::Engine& engine) {
  const GameController* game = GameController::Instance(engine);
  return game && game->CurrentGameState() == GameController::GameState::RunningState;
}
}  // namespace

void EnemyComponent::OnCreate() { SpeedHash = eng::Animator::ParameterId("Speed"); }

void EnemyComponent::Init() {
  _enemyIndex = 0;
  for ([[maybe_unused]] EnemyComponent* rival : object().scene().Live<EnemyComponent>()) ++_enemyIndex;
  transform().SetPosition(SpawnPoint(engine(), _enemyIndex).position() + eng::kUp);
  FindBody();
  StartRoutine(MoveCycle());
  ProfileController::Require(engine()).InitHUD(transform());
}

bool EnemyComponent::QuotaReached() const {
  return _partCollector->GetCollectedPartsCount() >= kQuotaBase - _enemyIndex;
}

eng::Routine EnemyComponent::MoveCycle() {
  co_await eng::WaitFrame{};
  // The field as it is now: parts that turn up later are never candidates.
  _partsOnFloor.clear();
  for (PartComponent* part : object().scene().Live<PartComponent>()) _partsOnFloor.emplace_back(part->transform());
  eng::WaitUntil running{[this] { return RunIsOn(engine()); }};
  co_await running;
  object().scene().ForEachComponent<PartsCollector>(
      [this](PartsCollector& base) {
        if (base.GetTeamIndex() == _enemyIndex) _partCollector = base;
      },
      true);

  const auto dt = [this] { return engine().time().deltaTime; };
  const auto gone = [this](std::size_t r) {
    const eng::Transform* part = _partsOnFloor[r].Get();
    return !part || part->GetComponentInParent<PartsCollector>(true) != nullptr;
  };
  for (;;) {
    if (QuotaReached()) co_return;
    if (!_agent->enabled()) {  // knocked down: wait until it lands
      co_await eng::WaitFrame{};
      continue;
    }
    if (_partContainer->GetPartInContainer()) {
      _agent->SetDestination(_partCollector->transform().position());
      float timer = kStint;
      while (_partContainer->GetPartInContainer() && timer > 0.0f) {
        timer -= dt();
        co_await eng::WaitFrame{};
      }
      continue;
    }
    // Every part is in a base or gone while the quota is open: nothing to run for, so the
    // rival waits here rather than draw from nothing.
    if (_partsOnFloor.empty()) {
      co_await eng::WaitFrame{};
      continue;
    }
    std::size_t r = static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(_partsOnFloor.size())));
    while (gone(r)) {
      _partsOnFloor.erase(_partsOnFloor.begin() + static_cast<std::ptrdiff_t>(r));
      std::erase_if(_partsOnFloor, [](const eng::Ref<eng::Transform>& p) { return !p; });
      if (_partsOnFloor.empty()) break;
      r = static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(_partsOnFloor.size())));
      co_await eng::WaitFrame{};
    }
    // Emptied by the check, or knocked down during its waits: back to the top, where both
    // are waited out; a disabled agent takes no destination.
    if (_partsOnFloor.empty() || !_agent->enabled()) continue;
    _agent->SetDestination(_partsOnFloor[r]->position());
    float timer = kStint;
    while (!_partContainer->GetPartInContainer() && timer > 0.0f) {
      timer -= dt();
      co_await eng::WaitFrame{};
    }
  }
}

void EnemyComponent::OnLateFrame() { MovementAnimation(); }

void EnemyComponent::MovementAnimation() {
  const eng::NavAgent* agent = _agent.Get();
  eng::Animator* animator = _animator.Get();
  if (!agent || !animator) return;  // not initialised yet
  const float top = agent->speed();
  const eng::Vec3 v = agent->velocity();
  // An agent set to stand still has no full speed to compare with: it reads as standing.
  animator->SetFloat(SpeedHash, top > 0.0f ? glm::dot(v, v) / (top * top) : 0.0f);
}

void EnemyComponent::WarpToZero() {
  StopAllRoutines();
  _agent->ResetPath();
  _agent->Warp(eng::Vec3(0.0f));
}

void EnemyComponent::OnTriggerEnter(eng::Collider& other) {
  // A rival that is done would keep a stray part for good: with two rivals the field holds
  // exactly the parts all three bases need, so the run could never end.
  if (other.object().layer() == layers::kParts && _partCollector && QuotaReached()) return;
  TakeOrDeliver(other);
}

}  // namespace game
