#include "game/run/PartContainerComponent.h"

#include "engine/data/Fields.h"
#include "engine/tween/Tween.h"
#include "game/run/PartComponent.h"
#include "game/run/PartsCollector.h"

namespace game {
namespace {
void MarkPickable(eng::Transform& part, bool pickable) {
  if (PartComponent* p = part.GetComponent<PartComponent>()) p->SetPickable(pickable);
}
}  // namespace

void PartContainerComponent::Fields(eng::FieldVisitor& v) { v.Field("_hand", _hand, eng::Required); }

void PartContainerComponent::OnCreate() {
  // The hand and the carrying spot each take one part at a time, over and over.
  if (eng::Transform* hand = _hand.Get()) hand->ReserveChildren(hand->childCount() + 1);
  transform().ReserveChildren(transform().childCount() + 1);
}

void PartContainerComponent::PutPartInContainer(eng::Transform& part) {
  _partInContainer = part;
  _putInCycle = StartRoutine(PutInCycle(eng::Ref<eng::Transform>(part)));
}

eng::Routine PartContainerComponent::PutInCycle(eng::Ref<eng::Transform> part) {
  // Marked before the first wait, so a second runner touching the part in the same physics
  // step already finds it taken.
  MarkPickable(*part, false);
  // Tweens a former owner left running stop here, so only the hand places it.
  eng::KillTweensOf(*part);
  part->SetParent(&_hand.Checked(), true);
  part->SetLocalPosition(eng::Vec3(0.0f));

  co_await eng::WaitSeconds{kHandTime};

  eng::Transform& p = part.Checked();
  p.SetParent(&transform(), true);
  eng::TweenLocalRotation(p, eng::kIdentity, kSettleTime);
  eng::TweenLocalPosition(p, eng::Vec3(0.0f), kSettleTime);
}

void PartContainerComponent::DropPart(const eng::Vec3& endPoint) {
  StopAllRoutines();
  eng::Transform* part = _partInContainer.Get();
  if (!part) return;
  // A settle tween still running works in local space: once the part is a root it would
  // drag it toward the world origin against the arc.
  eng::KillTweensOf(*part);
  part->SetParent(nullptr, true);
  _partInContainer.Reset();
  eng::Ref<eng::Transform> landed(part);
  eng::TweenArc(*part, endPoint, kDropHop, kDropTime).OnComplete([landed] {
    if (eng::Transform* p = landed.Get()) MarkPickable(*p, true);
  });
}

void PartContainerComponent::GivePart(PartsCollector& partsCollector) {
  StopAllRoutines();
  eng::Transform* part = _partInContainer.Get();
  if (!part) return;
  // The base's row tweens must be the only ones moving it from here on.
  eng::KillTweensOf(*part);
  // Forgotten before the hand-over: the delivery may end the run, and a failing phase
  // action must not leave the part both on the base and in the hand.
  _partInContainer.Reset();
  partsCollector.CollectPart(*part);
}

}  // namespace game
