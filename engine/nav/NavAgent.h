#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class NavWorld;

enum class NavPathStatus {
  None,      // no destination, or it was reached or cleared
  Pending,   // a destination was set; the path is being planned (until the next navigation update)
  Complete,  // following a path that ends at the destination
  Partial,   // following a path to the nearest reachable point (the destination cannot be reached)
  Failed,    // no path could be planned
};

// Moves its object over the scene's navmesh, either by direct steps (Move) or along a
// planned path with steering and avoidance (SetDestination). While enabled it owns its
// object's position: every navigation update it writes the object's position (its foot
// on the mesh plus the base offset), and turns the object toward its motion while
// following a path. Moving the object by other means while enabled puts the agent where
// the object went (on the nearest mesh point). A disabled agent leaves its object alone
// and forgets its path; enabling it again places it on the mesh where its object is.
// Avoidance lets agents come within three quarters of their radii of each other, so
// runners whose colliders are as wide as their agents still touch.
class NavAgent final : public Component {
 public:
  ~NavAgent() override;
  std::string TypeName() const override { return "NavAgent"; }
  void Fields(FieldVisitor& v) override;

  float speed() const { return speed_; }
  float acceleration() const { return acceleration_; }
  float angularSpeed() const { return angularSpeed_; }  // degrees per second
  float radius() const { return radius_; }
  float height() const { return height_; }
  float stoppingDistance() const { return stoppingDistance_; }
  float baseOffset() const { return baseOffset_; }
  bool avoidance() const { return avoidance_; }
  bool updateRotation() const { return updateRotation_; }
  void SetSpeed(float v);
  void SetAcceleration(float v);
  void SetAngularSpeed(float degreesPerSecond);
  void SetRadius(float v);
  void SetHeight(float v);
  void SetStoppingDistance(float v);
  void SetBaseOffset(float v);
  // Off: the agent neither steers around others nor gets pushed by them (others still avoid it).
  void SetAvoidance(bool on);
  void SetUpdateRotation(bool on);

  // World velocity over the last navigation update (direct steps included).
  const Vec3& velocity() const { return velocity_; }
  // The agent's foot on the mesh.
  const Vec3& position() const { return position_; }
  bool isOnMesh() const { return crowdIndex_ >= 0; }

  // A direct step by a world displacement, applied at once: the agent slides along walls
  // and edges and stays on the mesh. Meant for frame-sized steps (longer ones are split).
  void Move(const Vec3& displacement);
  // Plans a path to the point (or to the nearest mesh point, or the nearest reachable one)
  // and follows it at the agent's speed. False when there is no mesh or the agent is disabled.
  bool SetDestination(const Vec3& point);
  // Stops following the path; the agent brakes to a halt.
  void ResetPath();
  // Puts the agent at the point, or at the nearest mesh point when it is off the mesh, and
  // keeps heading for its destination. A disabled agent's object is moved there, ready for
  // enabling. False when there is no mesh.
  bool Warp(const Vec3& point);

  // The point the agent heads for: the destination snapped onto the mesh, or the reachable
  // point nearest to it (valid while pathStatus() is not None or arrived()).
  const Vec3& destination() const { return destination_; }
  NavPathStatus pathStatus() const { return status_; }
  bool pathPending() const { return status_ == NavPathStatus::Pending; }
  bool hasPath() const { return status_ == NavPathStatus::Complete || status_ == NavPathStatus::Partial; }
  // Reached the destination, or the nearest reachable point, within the stopping distance.
  bool arrived() const { return arrived_; }
  // Along the path to its end: infinity while pending or failed, 0 without a destination.
  float remainingDistance() const { return remaining_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;

 private:
  friend class NavWorld;
  void ParamsChanged();

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 360.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stoppingDistance_ = 0.0f;
  float baseOffset_ = 0.0f;
  bool avoidance_ = true;
  bool updateRotation_ = true;

  // Kept by NavWorld.
  NavWorld* world_ = nullptr;
  int crowdIndex_ = -1;
  bool paramsDirty_ = false;
  bool moved_ = false;           // stepped by Move since the last update
  bool hasDestination_ = false;  // a destination to re-plan to after a warp or rebake
  bool arrived_ = false;
  bool unreachable_ = false;  // the destination lies off the agent's part of the mesh
  NavPathStatus status_ = NavPathStatus::None;
  float remaining_ = 0.0f;
  Vec3 requested_{0.0f};    // destination as asked for
  Vec3 destination_{0.0f};  // ... and as snapped onto the mesh
  Vec3 position_{0.0f};
  Vec3 stageStart_{0.0f};  // position after the previous update, for the velocity of direct steps
  Vec3 velocity_{0.0f};
  Vec3 written_{0.0f};  // object position the agent last wrote
  std::uint32_t polyRef_ = 0;
};

}  // namespace eng
