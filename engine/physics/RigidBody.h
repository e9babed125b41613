#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
struct Access;
}  // namespace physics_detail

// How a push acts: a force over the next physics step, or an instant change of momentum.
enum class PushMode { Force, Impulse };

// A blast that pushes a body away from its centre, weaker with distance.
struct Explosion {
  float force = 0.0f;  // at the centre
  Vec3 center{0.0f};
  float radius = 0.0f;          // bodies farther than this are untouched; 0 reaches everywhere at full force
  float upwardModifier = 0.0f;  // the push points away from a spot this far below the centre (lifts bodies)
  PushMode mode = PushMode::Force;
};

// Freeze flags: motion along or about these world axes is locked.
enum FreezeFlags : std::uint8_t {
  kFreezePositionX = 1 << 0,
  kFreezePositionY = 1 << 1,
  kFreezePositionZ = 1 << 2,
  kFreezeRotationX = 1 << 3,
  kFreezeRotationY = 1 << 4,
  kFreezeRotationZ = 1 << 5,
};

// Simulates its object: gravity, collisions, pushes. The colliders on its object and on
// its children (down to the next body) make up its shape. A kinematic body is not
// simulated: it follows its transform each physics step and pushes dynamic bodies aside.
//
// A dynamic body writes its pose to the transform after every step. Game code may still set
// the transform: the body then continues from there (a teleport), keeping its velocity.
class RigidBody final : public Component {
 public:
  ~RigidBody() override;
  std::string TypeName() const override { return "RigidBody"; }

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Share of velocity lost per second, as 1 - e^-drag (0: none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Grip against what it touches, multiplied by the other side's (static colliders have 0.5):
  // 0 lets the body slide on anything, as a robot pushed along the arena floor does.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  std::uint8_t freeze() const;
  void SetFreeze(std::uint8_t flags);
  // Smooth rendering between steps: the transform shows a pose between the last two steps.
  bool interpolate() const { return interpolate_; }
  void SetInterpolate(bool on);

  // World velocity of the centre of mass; angular velocity in radians per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  // Pushes wake a sleeping body. Forces act during the next physics step.
  void AddForce(const Vec3& force, PushMode mode = PushMode::Force);
  void AddForceAt(const Vec3& force, const Vec3& worldPoint, PushMode mode = PushMode::Force);
  void AddImpulse(const Vec3& impulse) { AddForce(impulse, PushMode::Impulse); }
  void AddImpulseAt(const Vec3& impulse, const Vec3& worldPoint) { AddForceAt(impulse, worldPoint, PushMode::Impulse); }
  void AddTorque(const Vec3& torque, PushMode mode = PushMode::Force);
  // Pushes this body away from the blast's centre (measured to the centre of mass), with
  // the force falling off linearly to 0 at the radius. Does nothing beyond the radius.
  void AddExplosion(const Explosion& explosion);

  // The simulated pose of the object (with interpolation on, the transform may show a
  // pose between steps instead).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;

 private:
  friend struct physics_detail::Access;
  void SettingsChanged(bool structural);

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float friction_ = 0.5f;
  bool freezePosition_[3] = {false, false, false};
  bool freezeRotation_[3] = {false, false, false};
  bool interpolate_ = false;
  physics_detail::BodyState* state_ = nullptr;
};

}  // namespace eng
