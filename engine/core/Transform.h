#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

// Position, rotation and scale of a SceneObject relative to its parent. Always present.
class Transform final : public Component {
 public:
  std::string TypeName() const override { return "Transform"; }

  // Local pose (relative to the parent).
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }

  Vec3 forward() const { return Forward(rotation()); }
  Vec3 right() const { return Right(rotation()); }
  Vec3 up() const { return Up(rotation()); }

  Mat4 LocalMatrix() const { return Compose(localPosition_, localRotation_, localScale_); }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
  Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }

  // Turns so that forward points at the target.
  void LookAt(const Vec3& target, const Vec3& up = kUp);

  // Hierarchy. A null parent makes the object a root of its scene.
  Transform* parent() const { return parent_; }
  // keepWorldPose: the object stays where it is in the world; otherwise its local
  // pose is kept and it moves with the new parent.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const { return *children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // Room for `count` children in all, for an object that will be given children during play
  // (a hand, a socket, a row): made when the object is, so parenting later allocates nothing.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Direct child by name, or a path "a/b/c"; nullptr if none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  // Bumped on every change of this transform's local pose or its parent.
  std::uint64_t version() const { return version_; }
  // Changes whenever this transform or an ancestor moves, scales or changes parent: what
  // modules that mirror world poses (physics, navigation) compare to skip unmoved objects.
  std::uint64_t ChainVersion() const;

 private:
  friend class SceneObject;
  friend class Scene;
  void Touch();

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
};

}  // namespace eng
