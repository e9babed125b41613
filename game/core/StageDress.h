#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// The root of a level's dress for one stage: the ring's surroundings or the board's bench.
// It does nothing while the level plays; it tells the level's checks what belongs to the
// dress, so that a designer's prop is refused before it stands in a robot's way, hides a
// joint or leaves the ring floating over an empty field.
class StageDress final : public eng::Component {
 public:
  void Fields(eng::FieldVisitor& v) override;

  // How far above the kept-clear box the dress stays out: over the ring a robot stands
  // about three units tall and its parts fly higher when it bursts apart.
  static constexpr float kClearHeight = 4.0f;

 private:
  // The floor the stage is played on (an object with a BoxCollider): nothing of the dress
  // may stand on it or over it.
  eng::Ref<eng::SceneObject> _keepClear;
  // What fills the view behind the stage (hills, towers, a yard): below this object.
  eng::Ref<eng::SceneObject> _backdrop;
};

}  // namespace game
