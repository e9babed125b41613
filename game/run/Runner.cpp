#include "game/run/Runner.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/render/Camera.h"
#include "game/core/GameController.h"
#include "game/core/Layers.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/run/PartComponent.h"
#include "game/run/PartContainerComponent.h"
#include "game/run/PartsCollector.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {

PartContainerComponent* Runner::PartContainer() const { return _partContainer.Get(); }

void Runner::LeaveField() {
  StopAllRoutines();
  object().SetActive(false);
}

void Runner::FindBody() {
  _agent = GetComponent<eng::NavAgent>();
  _animator = GetComponentInChildren<eng::Animator>();
  _partContainer = GetComponentInChildren<PartContainerComponent>();
}

const eng::Transform& Runner::SpawnPoint(eng::Engine& engine, int teamIndex) {
  const auto& spawns = GameController::Require(engine).EnemySpawnPoints;
  if (teamIndex < 0 || teamIndex >= static_cast<int>(spawns.size()))
    throw std::out_of_range(
        "team " + std::to_string(teamIndex) + " has no spawn point: GameController.EnemySpawnPoints holds " +
        std::to_string(spawns.size()) + "; a level needs one for the player and one more for every rival");
  return *spawns[static_cast<std::size_t>(teamIndex)];
}

eng::Vec3 Runner::LandingPoint(eng::Scene& scene, const eng::Vec3& point) {
  eng::NavHit hit;
  if (eng::NavWorld* nav = scene.FindModule<eng::NavWorld>(); nav && nav->SamplePosition(point, kSnapRadius, hit))
    return hit.position;
  return point;
}

eng::Vec3 Runner::PartLandingPoint(eng::Scene& scene, const eng::Vec3& point) {
  const eng::Vec3 ground = LandingPoint(scene, point);
  return {ground.x, point.y, ground.z};
}

bool Runner::IsHeld(const eng::Transform& part) {
  const eng::Transform* parent = part.parent();
  if (!parent) return false;
  const eng::SceneObject& holder = parent->object();
  return holder.GetComponentInParent<IDropable>(true) || holder.GetComponentInParent<PartContainerComponent>(true) ||
         holder.GetComponentInParent<PartsCollector>(true);
}

void Runner::ShakeCamera() const {
  if (eng::Camera* camera = eng::Camera::Main(engine())) camera->Shake(kShakeTime, kShakeMagnitude);
}

// The part has just gone into the hand: the hand pops once. It is the hand and not the part
// that pops, since the part's own tweens are killed whenever it changes owner.
void Runner::PopHand(eng::Transform& part) {
  eng::Transform* hand = part.parent();
  if (!hand || !hand->IsChildOf(transform())) return;
  _pickUpPop.Kill(true);
  _pickUpPop = eng::TweenScale(*hand, hand->localScale() * kPopScale, kPopTime * 0.5f).Loops(2, true);
}

// A part leaving the hand keeps its world scale: the pop must be over first, or the part
// would stay as large as the hand was at that moment.
void Runner::EndPop() { _pickUpPop.Kill(true); }

void Runner::Drop(const eng::Vec3& fallEndPoint, float height, float time, bool& wouldDrop) {
  eng::Transform& self = transform();
  const eng::Vec3 end = LandingPoint(object().scene(), fallEndPoint);
  wouldDrop = !_isFallen;
  _isFallen = true;
  _agent->SetEnabled(false);
  // Facing a point the runner already stands on says nothing: it keeps its facing.
  const eng::Vec3 look = end - self.position();
  if (glm::length(look) > 1e-5f) self.SetRotation(eng::LookRotation(look));
  // From here on nothing may stop the arc: a runner whose stand-up never comes stays down
  // for good, so the model's parts are only used when they are there.
  if (eng::Animator* animator = _animator.Get()) animator->SetTrigger("Fall");
  PlaySound(*this, sounds::kRunnerKnockdown, _isPlayer ? 1.0f : kRivalVolume);
  if (PartContainerComponent* container = _partContainer.Get(); container && container->GetPartInContainer()) {
    EndPop();
    const eng::Vec3 feet = self.position();
    const float dx = engine().random().Range(-kPartScatter, kPartScatter);
    const float dz = engine().random().Range(-kPartScatter, kPartScatter);
    container->DropPart(PartLandingPoint(object().scene(), {feet.x + dx, kPartLandHeight, feet.z + dz}));
  }
  if (_isPlayer) ShakeCamera();

  // A knock-down while still flying replaces the hop under way: the runner flies on from where
  // it is, and only the last hop's landing stands it up, never an earlier one in mid-air. The
  // hop outlives nothing it writes: a runner destroyed in flight is never stood up.
  _fallArc.Kill();
  _fallArc = eng::TweenArc(self, end, height, time)
                 .SetEase(eng::Ease::Linear)
                 .OnComplete([runner = eng::Ref<Runner>(*this), end] {
                   if (Runner* r = runner.Get()) r->StandUp(end);
                 });
}

void Runner::StandUp(const eng::Vec3& at) {
  _isFallen = false;
  if (eng::NavAgent* agent = _agent.Get()) {
    agent->SetEnabled(true);
    agent->Warp(at);
  }
}

void Runner::OnContact(const eng::Contact& contact) {
  if (_isFallen) return;
  eng::SceneObject* otherObject = contact.otherObject.Get();
  if (!otherObject) return;
  IDropable* other = otherObject->GetComponent<IDropable>();
  if (!other) return;  // walls, floor, cars
  if (_isPlayer) log().Info("drop");
  const PartContainerComponent* carried =
      other->ObjectTransform().object().GetComponentInChildren<PartContainerComponent>();
  if (!carried || !carried->GetPartInContainer()) return;  // empty hands are never knocked over

  const eng::Vec3 otherPosition = otherObject->transform().position();
  ParticleSpawnerController::Require(engine()).PlayBattleParticle(otherPosition);
  eng::Vec3 dir = otherPosition - transform().position();
  const float length = glm::length(dir);
  dir = length > 1e-5f ? dir / length : eng::Vec3(0.0f);
  bool wouldDrop = false;
  other->Drop({otherPosition.x + kKnockThrow * dir.x, 0.0f, otherPosition.z + kKnockThrow * dir.z}, kKnockHeight,
              kKnockTime, wouldDrop);
  if (_isPlayer) ShakeCamera();
}

void Runner::TakeOrDeliver(eng::Collider& other) {
  if (_isFallen) return;
  eng::SceneObject& o = other.object();
  PartContainerComponent& container = *_partContainer;
  if (o.layer() == layers::kParts) {
    const PartComponent* part = o.GetComponent<PartComponent>();
    if (part && part->IsPickable() && !container.GetPartInContainer() && !IsHeld(o.transform())) {
      StartRoutine(PickUpAnimation());
      container.PutPartInContainer(o.transform());
      PopHand(o.transform());
      PlaySound(*this, sounds::kPartPickup, _isPlayer ? 1.0f : kRivalVolume);
    }
  }
  if (o.layer() == layers::kBases) {
    PartsCollector* base = o.GetComponent<PartsCollector>();
    if (base && container.GetPartInContainer() && base->GetTeamIndex() == GetTeamIndex()) {
      EndPop();
      container.GivePart(*base);
    }
  }
}

eng::Routine Runner::PickUpAnimation() {
  _animator->SetLayerWeight(kPickUpLayer, 1.0f);
  _animator->SetTrigger("PickUp");
  co_await eng::WaitSeconds{kPickUpTime};
  if (eng::Animator* a = _animator.Get()) a->SetLayerWeight(kPickUpLayer, 0.0f);
}

}  // namespace game
