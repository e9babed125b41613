/*
 * Each late frame of the running state, while tutorial parts remain, every pointer is moved either
 * ahead of the runner or over its target. The container found once at start-up is asked each frame
 * whether the hands are empty, which picks parts or the collector as targets. Deliveries shrink
 * the part list through RemovePartFromTutorial, and the one that empties it destroys the object.
 */
#include "game/run/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"
#include "game/core/GameController.h"
#include "game/run/PartContainerComponent.h"

namespace game {
namespace {
// Looking straight down, world back keeps the arrow's top edge toward the camera.
constexpr eng::Vec3 kBack{0.0f, 0.0f, -1.0f};
constexpr float kFlatEpsilon = 0.00001f;
}  // namespace

void TutorialController::Fields(eng::FieldVisitor& v) {
  v.Field("_partsCollectorTransform", _partsCollectorTransform, eng::Required);
  v.Field("_playerTransform", _playerTransform, eng::Required);
  v.Field("_parts", _parts);
  v.Field("_pointers", _pointers);
}

void TutorialController::OnStart() { _partContainer = eng::FirstLive<PartContainerComponent>(engine()); }

void TutorialController::OnLateFrame() {
  if (GameController::Require(engine()).CurrentGameState() != GameController::GameState::RunningState || _parts.empty())
    return;
  const bool handsEmpty = _partContainer->GetPartInContainer() == nullptr;
  const eng::Vec3 runner = _playerTransform->position();
  const float dt = engine().time().deltaTime;
  const std::size_t n = _parts.size();
  for (std::size_t i = 0; i < _pointers.size(); ++i) {
    // Parts are dealt out by remainder: with two parts and three pointers, pointers 0 and 2 share
    // part 0. The empty-list return above keeps n from being zero here.
    const eng::Ref<eng::Transform>& target = handsEmpty ? _parts[i % n] : _partsCollectorTransform;
    PointAt(*_pointers[i], *target, runner, dt);
  }
}

void TutorialController::PointAt(eng::Transform& pointer, const eng::Transform& target, const eng::Vec3& runner,
                                 float dt) const {
  const eng::Vec3 to = target.position();
  const eng::Vec3 offset = to - runner;
  if (glm::dot(offset, offset) < kNearSquared) {
    const eng::Vec3 hover = to + eng::Vec3(0.0f, kHoverHeight, 0.0f);
    // Covers a share of the gap: a 0.02 s frame moves a tenth of the way, and from 0.2 s up the
    // clamp stops it at the hover point.
    const eng::Vec3 at = pointer.position() + (hover - pointer.position()) * std::clamp(kGlide * dt, 0.0f, 1.0f);
    pointer.SetPositionAndRotation(at, eng::LookRotation(to - at, kBack));
    return;
  }
  const eng::Vec3 flat(offset.x, 0.0f, offset.z);
  const float length = glm::length(flat);
  // A target straight above or below leaves no flat direction, and dividing by that length would
  // give NaN.
  const eng::Vec3 ahead = length > kFlatEpsilon ? flat / length : eng::Vec3(0.0f);
  pointer.SetPositionAndRotation(runner + kLeadDistance * ahead, eng::LookRotation(flat, eng::kUp));
}

void TutorialController::RemovePartFromTutorial(eng::Transform& part) {
  if (auto it = std::find_if(_parts.begin(), _parts.end(), [&](const auto& p) { return p.Get() == &part; });
      it != _parts.end())
    _parts.erase(it);
  // Empty references go too, since the late frame dereferences the entries it hands to pointers.
  std::erase_if(_parts, [](const eng::Ref<eng::Transform>& p) { return !p; });
  // The pointers are children of this object, so they go with it.
  if (_parts.empty()) eng::Destroy(object());
}

}  // namespace game
