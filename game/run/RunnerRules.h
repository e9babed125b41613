#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class Collider;
class NavAgent;
class Scene;
struct Contact;
}  // namespace eng

namespace game {

class PartContainerComponent;

// What the player's runner and the rivals do the same way: the knock-down, the bump that
// knocks a carrying runner over, taking and delivering parts, the pick-up animation. Each
// runner hands these rules a view of its own fields; the rules keep no state of their own.
struct RunnerState {
  eng::Behaviour& runner;
  eng::Ref<eng::NavAgent>& agent;
  eng::Ref<eng::Animator>& animator;
  eng::Ref<PartContainerComponent>& partContainer;
  bool& isFallen;
  eng::TweenHandle& pickUpPop;
  eng::TweenHandle& fallArc;  // the knock-down hop under way, if any
  bool isPlayer;              // knock-downs that involve the player's runner shake the camera
};

namespace runner_rules {

inline constexpr float kPickUpTime = 0.66f;  // the model's pick-up motion
inline constexpr int kPickUpLayer = 1;
inline constexpr float kKnockThrow = 2.0f;  // how far a bump throws the runner
inline constexpr float kKnockHeight = 1.0f;
inline constexpr float kKnockTime = 0.5f;
inline constexpr float kPartScatter = 1.0f;  // a thrown part lands this close to the feet
inline constexpr float kPartLandHeight = 1.0f;
// Far enough to bring a throw past a wall or off the field's edge back onto the floor.
inline constexpr float kSnapRadius = 5.0f;
// Juice: at most 0.12 s; the shake's two axes each swing up to the magnitude, so 0.1 keeps
// the offset under 0.15 units.
inline constexpr float kShakeTime = 0.12f;
inline constexpr float kShakeMagnitude = 0.1f;
inline constexpr float kPopScale = 1.2f;
inline constexpr float kPopTime = 0.15f;

// EnemySpawnPoints[teamIndex] of the level's GameController: where that team's runner starts.
const eng::Transform& SpawnPoint(eng::Engine& engine, int teamIndex);

// The point a runner is thrown to: the nearest navmesh point within kSnapRadius, so the
// landing warp always finds the mesh; the point itself when there is no mesh near it.
eng::Vec3 LandingPoint(eng::Scene& scene, const eng::Vec3& point);

// Where a thrown part comes down: the point itself on the mesh; off it (inside a prop, past
// a wall) the nearest mesh point at the same height, since a part no runner can walk to
// would hold the run for ever.
eng::Vec3 PartLandingPoint(eng::Scene& scene, const eng::Vec3& point);

// The body of IDropable::Drop(fallEndPoint, height, time, wouldDrop) for every runner.
void KnockDown(const RunnerState& r, const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop);

// A collision contact: a standing runner that bumps a runner carrying a part knocks it down.
// `logDrop` writes the player's "drop" line.
void OnBump(const RunnerState& r, const eng::Contact& contact, bool logDrop);

// A trigger entry, once the runner's own phase test passed: takes a pickable part nobody
// holds into empty hands, and delivers a carried part to the base of its own team.
void OnTrigger(const RunnerState& r, eng::Collider& other, int teamIndex);

// True when a runner, a part container or a base already holds the part: it hangs below one
// of them.
bool IsHeld(const eng::Transform& part);

// Layer 1 up, "PickUp", the motion's length, layer 1 down.
eng::Routine PickUpAnimation(eng::Ref<eng::Animator> animator);

}  // namespace runner_rules
}  // namespace game
