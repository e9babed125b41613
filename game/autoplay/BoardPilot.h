#pragma once
#include <vector>

#include "engine/core/FixedList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/autoplay/Pilot.h"
#include "game/construction/ConstructorManager.h"

namespace game {

// The assembly board: each loose part pressed, dragged and let go at the nearest empty joint,
// through the pointer a finger works, aimed with the main camera's projection. It waits for
// the camera to reach the board and for each snap to finish before the next part.
class BoardPilot final : public Pilot {
 public:
  // A drag takes this many frames from press to release, so the part is seen to travel.
  static constexpr int kDragFrames = 8;

  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

  // The board's loose parts: its direct children on the parts' layer, joints aside.
  static std::vector<eng::Transform*> LooseParts(const ConstructorManager& board);
  static bool IsLoose(const ConstructorManager& board, const eng::Transform& child);
  // The empty joint nearest to a point, or null when every joint holds a part.
  static eng::Transform* NearestEmptyJoint(const ConstructorManager& board, const eng::Vec3& point);

 private:
  enum class Step { Choose, Pressed, Dragging };
  void Choose(const ConstructorManager& board);
  void Drag(const ConstructorManager& board);
  void Point(eng::Engine& engine, bool down, eng::Vec2 at);
  bool Tried(const eng::Transform& part) const;
  void SetAside(eng::Transform& part);

  Step step_ = Step::Choose;
  bool down_ = false;
  int frame_ = 0;
  eng::Vec2 from_{0.0f}, to_{0.0f};
  eng::Ref<eng::Transform> part_;
  // Parts a press did not pick or a drop did not seat: tried again only once the others were.
  // A board holds one robot's parts; should it hold more, the oldest tries are forgotten.
  eng::FixedList<eng::Ref<eng::Transform>, ConstructorManager::kJointCount> tried_;
};

}  // namespace game
