#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/IRunner.h"
#include "game/run/IDropable.h"

namespace eng {
class Animator;
class Collider;
class NavAgent;
class Scene;
struct Contact;
}  // namespace eng

namespace game {

class PartContainerComponent;

// What the player's runner and the rivals have and do the same way: their agent, model and
// hand, the knock-down, the bump that knocks a carrying runner over, taking and delivering
// parts, the pick-up animation. Each kind adds only how it moves and when it may take a part.
class Runner : public eng::Behaviour, public IRunner, public IDropable {
 public:
  static constexpr float kPickUpTime = 0.66f;  // the model's pick-up motion
  static constexpr int kPickUpLayer = 1;
  static constexpr float kKnockThrow = 2.0f;  // how far a bump throws the runner
  static constexpr float kKnockHeight = 1.0f;
  static constexpr float kKnockTime = 0.5f;
  static constexpr float kPartScatter = 1.0f;  // a thrown part lands this close to the feet
  static constexpr float kPartLandHeight = 1.0f;
  // Far enough to bring a throw past a wall or off the field's edge back onto the floor.
  static constexpr float kSnapRadius = 5.0f;
  // Juice: at most 0.12 s; the shake's two axes each swing up to the magnitude, so 0.1 keeps
  // the offset under 0.15 units.
  static constexpr float kShakeTime = 0.12f;
  static constexpr float kShakeMagnitude = 0.1f;
  static constexpr float kPopScale = 1.2f;
  static constexpr float kPopTime = 0.15f;

  eng::Transform& ObjectTransform() override { return transform(); }
  // Part of the contract; nothing calls it and both runners ignore it.
  void Drop(const eng::Vec3&) override {}
  // The knock-down: the part flies back onto the field and the runner hops to the nearest
  // mesh point by fallEndPoint, standing up where it lands.
  void Drop(const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop) override;
  // 0 for the player's runner, 1, 2, … for the rivals: the base it delivers to.
  virtual int GetTeamIndex() const = 0;

  // The run is over for it: it stops whatever it was doing and is hidden for the rest of the level.
  void LeaveField() override;

  bool IsFallen() const { return _isFallen; }
  PartContainerComponent* PartContainer() const;

  // EnemySpawnPoints[teamIndex] of the level's GameController: where that team's runner starts.
  static const eng::Transform& SpawnPoint(eng::Engine& engine, int teamIndex);
  // The point a runner is thrown to: the nearest navmesh point within kSnapRadius, so the
  // landing warp always finds the mesh; the point itself when there is no mesh near it.
  static eng::Vec3 LandingPoint(eng::Scene& scene, const eng::Vec3& point);
  // Where a thrown part comes down: the point itself on the mesh; off it (inside a prop, past
  // a wall) the nearest mesh point at the same height, since a part no runner can walk to
  // would hold the run for ever.
  static eng::Vec3 PartLandingPoint(eng::Scene& scene, const eng::Vec3& point);
  // True when a runner, a part container or a base already holds the part: it hangs below one
  // of them.
  static bool IsHeld(const eng::Transform& part);

 protected:
  // The player's runner writes the "drop" line and shakes the camera; a rival is quieter.
  explicit Runner(bool isPlayer) : _isPlayer(isPlayer) {}

  // The agent on the root, the model's animator and the hand below it, as Init finds them.
  void FindBody();
  // A standing runner that bumps a runner carrying a part knocks it down.
  void OnContact(const eng::Contact& contact) override;
  // A trigger entry, once the kind's own test passed: takes a pickable part nobody holds
  // into empty hands, and delivers a carried part to the base of its own team.
  void TakeOrDeliver(eng::Collider& other);

  eng::Ref<eng::NavAgent> _agent;
  eng::Ref<eng::Animator> _animator;
  eng::Ref<PartContainerComponent> _partContainer;
  int SpeedHash = 0;
  bool _isFallen = false;

 private:
  // Layer 1 up, "PickUp", the motion's length, layer 1 down.
  eng::Routine PickUpAnimation();
  void StandUp(const eng::Vec3& at);
  void PopHand(eng::Transform& part);
  void EndPop();
  void ShakeCamera() const;

  bool _isPlayer;
  eng::TweenHandle _pickUpPop;
  eng::TweenHandle _fallArc;  // the knock-down hop under way, if any
};

}  // namespace game
