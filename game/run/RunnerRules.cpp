#include "game/run/RunnerRules.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/render/Camera.h"
#include "game/core/GameController.h"
#include "game/core/Layers.h"
#include "game/run/IDropable.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/ParticleSpawnerController.h"
#include "game/run/PartsCollector.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game::runner_rules {
namespace {

void ShakeCamera(eng::Engine& engine) {
  if (eng::Camera* camera = eng::Camera::Main(engine)) camera->Shake(kShakeTime, kShakeMagnitude);
}

// The part has just gone into the hand: the hand pops once. It is the hand and not the part
// that pops, since the part's own tweens are killed whenever it changes owner.
void PopHand(const RunnerState& r, eng::Transform& part) {
  eng::Transform* hand = part.parent();
  if (!hand || !hand->IsChildOf(r.runner.transform())) return;
  r.pickUpPop.Kill(true);
  r.pickUpPop = eng::TweenScale(*hand, hand->localScale() * kPopScale, kPopTime * 0.5f).Loops(2, true);
}

// A part leaving the hand keeps its world scale: the pop must be over first, or the part
// would stay as large as the hand was at that moment.
void EndPop(const RunnerState& r) { r.pickUpPop.Kill(true); }

}  // namespace

const eng::Transform& SpawnPoint(eng::Engine& engine, int teamIndex) {
  const auto& spawns = GameController::Require(engine).EnemySpawnPoints;
  if (teamIndex < 0 || teamIndex >= static_cast<int>(spawns.size()))
    throw std::out_of_range(
        "team " + std::to_string(teamIndex) + " has no spawn point: GameController.EnemySpawnPoints holds " +
        std::to_string(spawns.size()) + "; a level needs one for the player and one more for every rival");
  return *spawns[static_cast<std::size_t>(teamIndex)];
}

eng::Vec3 LandingPoint(eng::Scene& scene, const eng::Vec3& point) {
  eng::NavHit hit;
  if (eng::NavWorld* nav = scene.FindModule<eng::NavWorld>(); nav && nav->SamplePosition(point, kSnapRadius, hit))
    return hit.position;
  return point;
}

eng::Vec3 PartLandingPoint(eng::Scene& scene, const eng::Vec3& point) {
  const eng::Vec3 ground = LandingPoint(scene, point);
  return {ground.x, point.y, ground.z};
}

void KnockDown(const RunnerState& r, const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop) {
  eng::Transform& self = r.runner.transform();
  const eng::Vec3 end = LandingPoint(r.runner.object().scene(), fallEndPoint);
  wouldDrop = !r.isFallen;
  r.isFallen = true;
  r.agent->SetEnabled(false);
  // Facing a point the runner already stands on says nothing: it keeps its facing.
  const eng::Vec3 look = end - self.position();
  if (glm::length(look) > 1e-5f) self.SetRotation(eng::LookRotation(look));
  // From here on nothing may stop the arc: a runner whose stand-up never comes stays down
  // for good, so the model's parts are only used when they are there.
  if (eng::Animator* animator = r.animator.Get()) animator->SetTrigger("Fall");
  PlaySound(r.runner, sounds::kRunnerKnockdown, r.isPlayer ? 1.0f : kRivalVolume);
  if (PartContainerComponent* container = r.partContainer.Get(); container && container->GetPartInContainer()) {
    EndPop(r);
    const eng::Vec3 feet = self.position();
    const float dx = r.runner.engine().random().Range(-kPartScatter, kPartScatter);
    const float dz = r.runner.engine().random().Range(-kPartScatter, kPartScatter);
    container->DropPart(PartLandingPoint(r.runner.object().scene(), {feet.x + dx, kPartLandHeight, feet.z + dz}));
  }
  if (r.isPlayer) ShakeCamera(r.runner.engine());

  eng::Ref<eng::Behaviour> runner(r.runner);
  bool* isFallen = &r.isFallen;  // lives as long as `runner` resolves
  eng::Ref<eng::NavAgent> agent = r.agent;
  // A knock-down while still flying replaces the hop under way: the runner flies on from where
  // it is, and only the last hop's landing stands it up, never an earlier one in mid-air.
  r.fallArc.Kill();
  r.fallArc =
      eng::TweenArc(self, end, height, time).SetEase(eng::Ease::Linear).OnComplete([runner, isFallen, agent, end] {
        if (!runner) return;
        *isFallen = false;
        if (eng::NavAgent* a = agent.Get()) {
          a->SetEnabled(true);
          a->Warp(end);
        }
      });
}

void OnBump(const RunnerState& r, const eng::Contact& contact, bool logDrop) {
  if (r.isFallen) return;
  eng::SceneObject* otherObject = contact.otherObject.Get();
  if (!otherObject) return;
  IDropable* other = otherObject->GetComponent<IDropable>();
  if (!other) return;  // walls, floor, cars
  if (logDrop) eng::Log::Info("drop");
  const PartContainerComponent* carried =
      other->ObjectTransform().object().GetComponentInChildren<PartContainerComponent>();
  if (!carried || !carried->GetPartInContainer()) return;  // empty hands are never knocked over

  const eng::Vec3 otherPosition = otherObject->transform().position();
  ParticleSpawnerController::Require(r.runner.engine()).PlayBattleParticle(otherPosition);
  eng::Vec3 dir = otherPosition - r.runner.transform().position();
  const float length = glm::length(dir);
  dir = length > 1e-5f ? dir / length : eng::Vec3(0.0f);
  bool wouldDrop = false;
  other->Drop({otherPosition.x + kKnockThrow * dir.x, 0.0f, otherPosition.z + kKnockThrow * dir.z}, kKnockHeight,
              kKnockTime, wouldDrop);
  if (r.isPlayer) ShakeCamera(r.runner.engine());
}

void OnTrigger(const RunnerState& r, eng::Collider& other, int teamIndex) {
  if (r.isFallen) return;
  eng::SceneObject& o = other.object();
  PartContainerComponent& container = *r.partContainer;
  if (o.layer() == layers::kParts) {
    const PartComponent* part = o.GetComponent<PartComponent>();
    if (part && part->IsPickable() && !container.GetPartInContainer() && !IsHeld(o.transform())) {
      r.runner.StartRoutine(PickUpAnimation(r.animator));
      container.PutPartInContainer(o.transform());
      PopHand(r, o.transform());
      PlaySound(r.runner, sounds::kPartPickup, r.isPlayer ? 1.0f : kRivalVolume);
    }
  }
  if (o.layer() == layers::kBases) {
    PartsCollector* base = o.GetComponent<PartsCollector>();
    if (base && container.GetPartInContainer() && base->GetTeamIndex() == teamIndex) {
      EndPop(r);
      container.GivePart(*base);
    }
  }
}

bool IsHeld(const eng::Transform& part) {
  const eng::Transform* parent = part.parent();
  if (!parent) return false;
  const eng::SceneObject& holder = parent->object();
  return holder.GetComponentInParent<IDropable>(true) || holder.GetComponentInParent<PartContainerComponent>(true) ||
         holder.GetComponentInParent<PartsCollector>(true);
}

eng::Routine PickUpAnimation(eng::Ref<eng::Animator> animator) {
  animator->SetLayerWeight(kPickUpLayer, 1.0f);
  animator->SetTrigger("PickUp");
  co_await eng::WaitSeconds{kPickUpTime};
  if (eng::Animator* a = animator.Get()) a->SetLayerWeight(kPickUpLayer, 0.0f);
}

}  // namespace game::runner_rules
