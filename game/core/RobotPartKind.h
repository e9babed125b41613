#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// What the three part kinds share: which mesh variant shows, and the switch from the run's
// set-up (glow, pickup trigger) to the battle's (solid capsule). The kinds differ only in
// their class, which is what the spawner, the board and the robot test for.
class RobotPartKind : public eng::Behaviour {
 public:
  // Shows variant `index` (a direct child of the root); -1 picks one at random, never the
  // last child, which holds the glow.
  void Init(int index);
  void InitOnBattle();
  // The variant Init showed last, or -1 before the first Init.
  int MeshIndex() const { return meshIndex_; }

 private:
  int meshIndex_ = -1;
};

class HeadComponent final : public RobotPartKind {};
class ArmComponent final : public RobotPartKind {};
class LegComponent final : public RobotPartKind {};

}  // namespace game
