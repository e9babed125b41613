/*
 * Runs the assembly of the robot, from the press on a loose part to the start of the battle. While
 * the game is in BuildingState, OnFrame turns the pointer into PickPart, MovePart and PlacePart,
 * which share DraggingPart and the part's first local position. A release near an empty joint goes
 * to Snap, which parents the part to the joint, tweens it into place and records it in
 * _memedParts; OnSnapped then moves the game on once the frame is full. A joint counts as taken
 * when it has a child, so the hierarchy itself holds the occupancy.
 */
#include "game/construction/ConstructorManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/core/IPartTemplates.h"
#include "game/core/Layers.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/core/RobotPartKind.h"
#include "game/core/SceneLookup.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
// Markers breathe while a part is in the hand, so the eye finds where it can go.
constexpr float kPulsePeriod = 0.8f;
constexpr float kPulseGlow = 0.6f;
// The snapped part swells this much and settles back: the click of it seating.
constexpr float kPopScale = 1.15f;
// Length of one loop in seconds; the two loops in OnSnapped take 0.15 together.
constexpr float kPopTime = 0.075f;
}  // namespace

void ConstructorManager::Fields(eng::FieldVisitor& v) { v.Field("_joints", _joints); }

void ConstructorManager::OnCreate() {
  // Each joint takes the one part seated on it.
  for (const auto& joint : _joints)
    if (eng::Transform* j = joint.Get()) j->ReserveChildren(j->childCount() + 1);
}

void ConstructorManager::OnStart() {
  _memedParts = MemedParts{};
  for (std::size_t j = 0; j < _joints.size() && j < _jointsIndications.size(); ++j) {
    _jointsIndications[j] = _joints[j]->GetComponent<eng::MeshRenderer>();
    if (eng::MeshRenderer* marker = _jointsIndications[j].Get()) markerEmission_[j] = marker->emission();
  }
  // Has to follow the loop: until the marker references are filled in, ToggleIndication skips them
  // and the markers would stay as the scene shows them.
  ToggleIndication(false);
}

// The order lets a press and a release seen in the same frame still pick the part before placing
// it.
void ConstructorManager::OnFrame() {
  if (GameController::Require(engine()).CurrentGameState() != GameController::GameState::BuildingState) return;
  const eng::Input& input = engine().System<eng::Input>();
  if (input.PointerWentDown()) PickPart();
  if (input.PointerHeld() && DraggingPart) MovePart();
  if (input.PointerWentUp()) PlacePart();
  if (DraggingPart) PulseMarkers();
}

// Returns false and leaves `point` alone when there is no main camera or the ray meets nothing on
// the layer within kRayLength.
bool ConstructorManager::CastPointer(int layer, eng::Vec3& point, eng::Transform** hitObject) const {
  const eng::Camera* camera = eng::Camera::Main(engine());
  if (!camera) return false;
  eng::RaycastHit hit;
  const eng::Ray ray = camera->ScreenPointToRay(engine().System<eng::Input>().PointerPosition());
  if (!eng::Raycast(engine(), ray, kRayLength, eng::LayerBit(layer), hit, /*includeTriggers=*/true)) return false;
  point = hit.point;
  if (hitObject) *hitObject = hit.object ? &hit.object->transform() : nullptr;
  return true;
}

void ConstructorManager::PickPart() {
  eng::Vec3 point;
  eng::Transform* hit = nullptr;
  // Only a loose part lies directly on the board; a placed one hangs from its joint.
  if (!CastPointer(layers::kParts, point, &hit) || !hit || hit->parent() != &transform()) return;
  // Whatever still moves it (the base laying it out, a slide back) would pull it out of the hand.
  eng::KillTweensOf(*hit);
  DraggingPart = hit;
  // Kept in the board's space, since the board was just checked to be the parent; PlacePart slides
  // the part back to this spot.
  _originPosition = hit->localPosition();
  ToggleIndication(true);
}

// When the ray misses the drag surface, the part stays where the last hit put it.
void ConstructorManager::MovePart() {
  eng::Transform* part = DraggingPart.Get();
  eng::Vec3 point;
  if (part && CastPointer(layers::kDragSurface, point)) part->SetPosition(point);
}

// The joint is sought from the pointer's hit on the drag surface, not from the part's own
// position. If that ray misses, the part stays where it was dropped, still a child of the board,
// so it can be picked up again.
void ConstructorManager::PlacePart() {
  if (eng::Transform* part = DraggingPart.Get()) {
    eng::Vec3 point;
    if (CastPointer(layers::kDragSurface, point)) {
      if (eng::Transform* joint = ClosestJoint(point)) {
        Snap(*part, *joint);
      } else {
        eng::TweenLocalPosition(*part, _originPosition, kSlideBackTime).SetEase(eng::Ease::Linear).LinkTo(object());
        PlaySound(*this, sounds::kBoardSlideBack);
      }
    }
  }
  ToggleIndication(false);
  // Cleared last, because Snap reaches MemorizePart, which reads the part from DraggingPart and
  // would record nothing without it.
  DraggingPart.Reset();
}

void ConstructorManager::Snap(eng::Transform& part, eng::Transform& joint) {
  // Parenting comes before the tweens, so the joint already has a child while the part is still
  // moving and ClosestJoint cannot offer it to a second part.
  part.SetParent(&joint, true);
  // The completion runs later, when either object may be gone, so it holds references it can test
  // instead of the raw arguments.
  eng::Ref<eng::Transform> placed(&part), at(&joint);
  // Finished handles go first to make room, as the list holds no more than kJointCount.
  snaps_.EraseIf([](const eng::TweenHandle& h) { return !h.IsActive(); });
  snaps_.push_back(eng::TweenLocalPosition(part, eng::Vec3(0.0f), kSnapTime)
                       .SetEase(eng::Ease::Linear)
                       .LinkTo(object())
                       .OnComplete([this, placed, at] {
                         if (placed && at) OnSnapped(*placed, *at);
                       }));
  eng::TweenLocalRotation(part, eng::kIdentity, kSnapTime).SetEase(eng::Ease::Linear).LinkTo(object());
  for (std::size_t j = 0; j < _joints.size() && j < _jointsIndications.size(); ++j)
    if (_joints[j].Get() == &joint && _jointsIndications[j]) _jointsIndications[j]->SetEnabled(false);
  // The slot is the joint's position among its parent's children, not its index in _joints.
  MemorizePart(joint.GetSiblingIndex(), MeshIndexOf(part));
}

void ConstructorManager::OnSnapped(eng::Transform& part, eng::Transform& joint) {
  ParticleSpawnerController::Require(engine()).PlayPartConnectionParticle(joint.position());
  PlaySound(*this, sounds::kBoardSnap);
  const eng::Vec3 scale = part.localScale();
  eng::TweenScale(part, scale * kPopScale, kPopTime).Loops(2, true).LinkTo(object());
  // Quick releases each finish a snap; only the last one to finish, on a full frame, and
  // only while building, starts the battle, so it starts once and with every part seated.
  GameController& game = GameController::Require(engine());
  if (IsRobotComplete() && !IsSnapping() && game.CurrentGameState() == GameController::GameState::BuildingState)
    game.NextGameState();
}

// Finished handles can linger in the list until the next Snap, so each is asked whether it is
// active; a list that is not empty proves nothing.
bool ConstructorManager::IsSnapping() const {
  return std::any_of(snaps_.begin(), snaps_.end(), [](const eng::TweenHandle& h) { return h.IsActive(); });
}

// Compares squared distances. The reach is tested only for the first candidate, as a later one
// must be nearer still to replace it. Both tests are strict, so a joint exactly 1.0 away is
// refused. With empty joints at 0.9, 0.5 and 0.5 the squares are 0.81, 0.25 and 0.25: the second
// replaces the first, and the third does not replace the second.
eng::Transform* ConstructorManager::ClosestJoint(const eng::Vec3& point) const {
  eng::Transform* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : _joints) {
    eng::Transform& joint = *ref;
    if (joint.childCount() > 0) continue;
    const eng::Vec3 d = joint.position() - point;
    const float distance = glm::dot(d, d);
    if ((!best && distance < kSnapReach * kSnapReach) || (best && distance < bestDistance)) {
      best = &joint;
      bestDistance = distance;
    }
  }
  return best;
}

// Records the template, slot and mesh variant of the part in hand. With nothing in hand, or a part
// that is neither arm, leg nor head, the layout stays as it was.
void ConstructorManager::MemorizePart(int jointIndex, int meshIndex) {
  const eng::Transform* part = DraggingPart.Get();
  if (!part) return;
  const eng::SceneObject& o = part->object();
  const IPartTemplates& spawner = RequireInScenes<IPartTemplates>(engine(), "PartsSpawner");
  eng::TemplateRef prefab;
  if (o.GetComponent<ArmComponent>())
    prefab = spawner.GetArmPrefab();
  else if (o.GetComponent<LegComponent>())
    prefab = spawner.GetLegPrefab();
  else if (o.GetComponent<HeadComponent>())
    prefab = spawner.GetHeadPrefab();
  else
    return;
  if (jointIndex < 0 || jointIndex >= kJointCount)
    throw std::out_of_range("MemorizePart: joint index " + std::to_string(jointIndex) +
                            " is past the layout's five slots; the joints are the board object's first five children");
  _memedParts[static_cast<std::size_t>(jointIndex)] = Part(prefab, jointIndex, meshIndex);
}

// True as soon as each joint has a child, even one still sliding in, which is why OnSnapped asks
// IsSnapping as well.
bool ConstructorManager::IsRobotComplete() const {
  return std::all_of(_joints.begin(), _joints.end(),
                     [](const eng::Ref<eng::Transform>& j) { return j->childCount() > 0; });
}

// Shows markers on empty joints only, even when isShown is true. Showing and hiding both restore
// the stored emission, so a pulse cut off midway leaves no extra glow behind.
void ConstructorManager::ToggleIndication(bool isShown) {
  for (std::size_t j = 0; j < _joints.size() && j < _jointsIndications.size(); ++j) {
    eng::MeshRenderer* marker = _jointsIndications[j].Get();
    if (!marker) continue;
    marker->SetEnabled(isShown && _joints[j]->childCount() == 0);
    marker->SetEmission(markerEmission_[j]);
  }
}

void ConstructorManager::PulseMarkers() {
  const double t = engine().time().unscaledTime;
  // Shifts the sine from -1..1 to 0..1. With a period of 0.8, t = 0.2 is a quarter turn and gives
  // 1, and t = 0.6 gives 0.
  const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * t / kPulsePeriod));
  for (std::size_t j = 0; j < _jointsIndications.size(); ++j)
    if (eng::MeshRenderer* marker = _jointsIndications[j].Get(); marker && marker->enabled())
      marker->SetEmission(markerEmission_[j] + (1.0f - markerEmission_[j]) * kPulseGlow * wave);
}

// Null for an index past the array as well as for a joint without a marker.
eng::MeshRenderer* ConstructorManager::Indication(std::size_t joint) const {
  return joint < _jointsIndications.size() ? _jointsIndications[joint].Get() : nullptr;
}

int ConstructorManager::MeshIndexOf(const eng::Transform& part) {
  const eng::MeshRenderer* shown = part.object().GetComponentInChildren<eng::MeshRenderer>();
  return shown ? shown->transform().GetSiblingIndex() : -1;
}

}  // namespace game
