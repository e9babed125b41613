#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/IRunner.h"
#include "game/run/IDropable.h"

namespace eng {
class Animator;
class Collider;
class NavAgent;
struct Contact;
}  // namespace eng

namespace game {

class PartContainerComponent;
class PartsCollector;
struct RunnerState;

// A rival runner: seeks a random field part for three seconds at a time and runs home
// whenever it carries one, until its base holds its quota (fewer for later rivals).
class EnemyComponent : public eng::Behaviour, public IRunner, public IDropable {
 public:
  static constexpr int kQuotaBase = 6;  // quota = kQuotaBase - team index
  static constexpr float kStint = 3.0f;

  void Init() override;
  bool IsPlayersRunner() const override { return false; }
  void LeaveField() override;
  eng::Transform& ObjectTransform() override { return transform(); }
  void Drop(const eng::Vec3& fallEndPoint) override;
  void Drop(const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop) override;
  int GetTeamIndex() const { return _enemyIndex; }
  void WarpToZero();

  bool IsFallen() const { return _isFallen; }
  PartContainerComponent* PartContainer() const;
  // MoveCycle's candidate parts as they stand now (empty before it gathered them).
  const std::vector<eng::Ref<eng::Transform>>& PartsOnFloor() const { return _partsOnFloor; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnContact(const eng::Contact& contact) override;

 private:
  eng::Routine MoveCycle();
  void MovementAnimation();
  // The knock-down, bump, pickup and delivery rules and the pick-up animation are the
  // player's too: they live in RunnerRules, fed with this runner's fields.
  RunnerState Rules();
  bool QuotaReached() const;

  int _enemyIndex = 0;
  eng::Ref<eng::NavAgent> _agent;
  eng::Ref<eng::Animator> _animator;
  int SpeedHash = 0;
  bool _isFallen = false;
  eng::Ref<PartContainerComponent> _partContainer;
  eng::Ref<PartsCollector> _partCollector;
  eng::TweenHandle _pickUpPop;
  eng::TweenHandle _fallArc;
  std::vector<eng::Ref<eng::Transform>> _partsOnFloor;  // MoveCycle's working list
  std::vector<PartsCollector*> _bases;                  // MoveCycle's search for its own base
};

}  // namespace game
