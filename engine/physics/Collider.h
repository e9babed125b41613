#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderState;
struct Access;
}  // namespace physics_detail

enum class Axis { X = 0, Y = 1, Z = 2 };

// What the physics world builds a collider's shape from, in the collider's own units
// (before its transform's scale).
struct ShapeDef {
  enum class Kind { Sphere, Capsule, Box };
  Kind kind = Kind::Sphere;
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: total height, caps included
  Axis axis = Axis::Y;  // capsule
  Vec3 size{1.0f};      // box: full edge lengths
  friend bool operator==(const ShapeDef&, const ShapeDef&) = default;
};

// A solid or trigger volume on a scene object. It belongs to the nearest rigid body on
// its object or an ancestor (and moves with it as part of one compound shape); without
// one it is static and follows its transform when moved. Its layer is its object's layer.
class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape from the object's origin, in the object's local space (scaled with it).
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);
  // Triggers report entries (OnTriggerEnter) and push nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  int layer() const;
  // The body this collider belongs to now, or nullptr when it is static.
  RigidBody* attachedBody() const;

  virtual ShapeDef shapeDef() const = 0;
  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnMovedScene(Scene& from) override;
  // Subclasses call this when a shape parameter changes.
  void ShapeChanged();

 private:
  friend struct physics_detail::Access;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  physics_detail::ColliderState* state_ = nullptr;
};

}  // namespace eng
