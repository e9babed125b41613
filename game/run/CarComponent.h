#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace eng {
class Collider;
}

namespace game {

// One car: shows one of its models, drives straight ahead for ten seconds and vanishes,
// knocking every runner it touches sideways along world z.
class CarComponent : public eng::Behaviour {
 public:
  static constexpr float kDriveTime = 10.0f;
  static constexpr float kDriveLength = 40.0f;
  static constexpr float kThrow = 5.0f;
  static constexpr float kThrowHeight = 4.0f;
  static constexpr float kThrowTime = 1.0f;

  void Init();
  eng::Transform* ActiveMesh() const { return _activeMeshTransform.Get(); }

 protected:
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Ref<eng::Transform> _activeMeshTransform;
  eng::TweenHandle _scaleTween;
};

}  // namespace game
