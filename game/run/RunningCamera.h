#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

// Frames the player's runner through the run: a fixed angle, sliding after it.
class RunningCamera : public eng::Behaviour {
 public:
  static constexpr float kFollow = 10.0f;  // per second, clamped to one step

  void Fields(eng::FieldVisitor& v) override;

  void MoveCamera();
  eng::Transform* Player() const { return _player.Get(); }

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  eng::Routine Opening();

  eng::Vec3 _camOffset{0.0f, 12.0f, -10.0f};
  eng::Vec3 _rotation{50.0f, 0.0f, 0.0f};
  eng::Ref<eng::Transform> _player;
};

}  // namespace game
