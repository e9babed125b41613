#include "game/run/RunningCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {
constexpr int kOpeningFrames = 3;
}  // namespace

void RunningCamera::Fields(eng::FieldVisitor& v) {
  v.Field("_camOffset", _camOffset, eng::FieldRange{-1000.0, 1000.0});
  v.Field("_rotation", _rotation, eng::FieldRange{-360.0, 360.0});
}

void RunningCamera::OnStart() { StartRoutine(Opening()); }

void RunningCamera::OnLateFrame() { MoveCamera(); }

eng::Routine RunningCamera::Opening() {
  for (int i = 0; i < kOpeningFrames; ++i) co_await eng::WaitFrame{};
  auto findPlayer = [this] {
    if (PlayerController* player = eng::FirstLive<PlayerController>(engine())) _player = player->transform();
    return static_cast<bool>(_player);
  };
  findPlayer();
  transform().SetRotation(eng::Euler(_rotation));
  // The runner is made by the level's opening one template a frame; a level that lists it
  // late (or a slow opening) is waited for instead of leaving the camera parked for good.
  while (!findPlayer()) co_await eng::WaitFrame{};
}

void RunningCamera::MoveCamera() {
  eng::Transform* player = _player.Get();
  if (!player) return;
  const float t = std::clamp(engine().time().deltaTime * kFollow, 0.0f, 1.0f);
  // mix lands exactly on either end at t 0 and t 1, where a + (b - a) * t can round.
  transform().SetPosition(glm::mix(transform().position(), player->position() + _camOffset, t));
}

}  // namespace game
