#include "game/run/CarComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/core/ParticleSpawnerController.h"
#include "game/run/IDropable.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
constexpr float kSquashScale = 0.9f;
constexpr float kSquashTime = 0.75f;
}  // namespace

void CarComponent::Init() {
  eng::Transform& root = transform();
  if (root.childCount() > 0) {
    eng::Transform& model =
        root.GetChild(static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(root.childCount()))));
    _activeMeshTransform = model;
    model.object().SetActive(true);
  } else {
    // Still drives (and hits): an invisible car is a data fault to fix, not a reason to
    // stop the waves.
    log().Error("car '" + object().name() + "' has no model children: give the car template one or more models");
  }
  eng::Ref<eng::SceneObject> self(object());
  eng::TweenPosition(root, root.position() + root.forward() * kDriveLength, kDriveTime)
      .SetEase(eng::Ease::Linear)
      .OnComplete([self] {
        if (eng::SceneObject* car = self.Get()) eng::Destroy(*car);
      });
}

void CarComponent::OnTriggerEnter(eng::Collider& other) {
  eng::SceneObject& hit = other.object();
  IDropable* runner = hit.GetComponent<IDropable>();
  if (!runner) return;  // parts and anything else lying in the road stay put
  const eng::Vec3 at = hit.transform().position();
  eng::Ref<ParticleSpawnerController>(ParticleSpawnerController::Instance(engine()))->PlayBattleParticle(at);
  // Always across world z, whatever way the car faces: lanes run along x, so the runner
  // lands beside the lane instead of in front of the car again.
  const float side = at.z > transform().position().z ? 1.0f : -1.0f;
  const eng::Vec3 end{at.x, 0.0f, at.z + kThrow * side};
  bool wouldDrop = false;
  PlaySound(*this, sounds::kCarHit);
  runner->Drop(end, kThrowHeight, kThrowTime, wouldDrop);
  if (!wouldDrop) return;
  eng::Transform* model = _activeMeshTransform.Get();
  if (!model) return;
  // Killed where it is: completing it would snap the model to full size for a frame.
  if (_scaleTween.IsActive()) _scaleTween.Kill(false);
  _scaleTween = eng::TweenScale(*model, eng::Vec3(1.0f), kSquashTime)
                    .From(eng::Vec3(kSquashScale))
                    .SetEase(eng::Ease::OutElastic);
}

}  // namespace game
