#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

// The battle's camera: two opening flights past the robots, then the fight pose following
// the player's robot.
class BattleCamera : public eng::Behaviour {
 public:
  static constexpr float kOpeningWait = 0.5f;
  static constexpr float kFlightTime = 2.0f;
  static constexpr float kSideOffset = 4.5f;
  static constexpr float kFrontOffset = 4.0f;
  static constexpr float kPoseTurn = 0.5f;
  static constexpr float kFightFov = 100.0f;  // vertical, framed for a portrait screen
  // Horizontal degrees at most: a wide window keeps this much of the ring across it rather
  // than the portrait height, which would spread it fish-eyed over 129 degrees at 16:9.
  static constexpr float kFightWidestFov = 100.0f;
  static constexpr float kFovTime = 1.0f;
  static constexpr float kFollowRate = 5.0f;

  void Fields(eng::FieldVisitor& v) override;

  bool IsBattle() const { return _isBattle; }
  // Where a flight past a robot starts and ends, from the robot's pose as it is now.
  static eng::Vec3 FlightStart(const eng::Transform& robot);
  static eng::Vec3 FlightEnd(const eng::Transform& robot);
  // Where the follow heads: the player's robot plus the editor's offset.
  eng::Vec3 FollowTarget() const;
  // The fight view's vertical field of view on a screen `aspect` wide per unit of height.
  static float FightFieldOfView(float aspect);

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  eng::Routine OpenerSequence();
  // Flies past robot `side` announcing its profile; `then` runs when the flight is over.
  void Flight(std::size_t side, std::function<void()> then);
  void TakeFightPose();

  eng::Vec3 _additionalOffset{0.0f};
  eng::Vec3 _targetCamRotation{0.0f};
  std::vector<eng::Ref<eng::Transform>> _robots;
  bool _isBattle = false;
  double _fovSettled = 0.0;  // game time the fight view's zoom is over; then it follows the window
  float _fovAspect = 0.0f;   // the window's shape the fight view was last framed for
  // The head the current flight looks at; the second flight replaces the first's.
  eng::Ref<eng::Transform> _lookTarget;
};

}  // namespace game
