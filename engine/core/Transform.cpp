/*
 * Keeps a tree of local poses and works out world poses on demand by walking up the parents; no
 * world value is cached. The world setters convert into the parent's space and store a local pose,
 * so what is set in the world holds only until an ancestor moves. Pose and parent writes end in
 * Touch, which raises the counters that ChainVersion folds together for outside code to compare.
 * The same links hold the hierarchy: an object sits either in its parent's child list or among its
 * scene's roots, and both reparenting and reordering keep to that.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Folds address and version of this transform and each ancestor into one number. The address
// matters: moving under another parent whose version happens to be equal still changes the result.
// It is a hash, so compare it for equality only; a larger value does not mean a later one.
std::uint64_t Transform::ChainVersion() const {
  auto mix = [](std::uint64_t h, std::uint64_t v) {
    v *= 0x9e3779b97f4a7c15ull;
    v ^= v >> 29;
    return (h ^ v) * 0xbf58476d1ce4e5b9ull + 0x94d049bb133111ebull;
  };
  std::uint64_t h = 0x12345;
  for (const Transform* p = this; p; p = p->parent_)
    h = mix(mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))), p->version_);
  return h;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}

Mat4 Transform::LocalToWorld() const {
  const Mat4 local = LocalMatrix();
  // Right to left: a point goes through the local pose first, then through each ancestor's up to
  // the root.
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  // Only the parent's matrix is needed, since an object's own rotation and scale do not move its
  // origin.
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// A per-axis product up the chain that ignores rotation, so under a rotated child of an unevenly
// scaled parent it only approximates the true world scale.
Vec3 Transform::lossyScale() const {
  const Vec3 s = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p;
  Touch();
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the local one is inverse(parent) * world. Normalizing
  // keeps rounding errors from building up over repeated writes.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) { SetRotation(LookRotation(target - position(), up)); }

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so this catches parenting to oneself as well as to a
  // descendant.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  SceneObject& self = object();
  if (parent && &parent->object().scene() != &self.scene()) return;  // across scenes: not supported
  // A subtree being freed keeps its shape until it is gone: moving an object out of it (or
  // into it) from a teardown hook would free a root or keep a child of a freed parent.
  if (self.freeing_ || (parent && parent->object().freeing_)) {
    log().Warning("'" + self.name() + "' is not moved: it or its new parent is being destroyed");
    return;
  }

  // Read before the links change: all three go through parent_, and afterwards would give the pose
  // under the new parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    self.scene().RemoveRoot(self);
  }
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    self.scene().AddRoot(self);

  if (keepWorldPose) {
    localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(worldPos, 1.0f)) : worldPos;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // Divides the new parent's scale out per axis: world scale 2 under a parent of 4 stores 0.5.
    // An axis the parent flattens to 0 cannot be restored, so it stores 0 instead of dividing by
    // it.
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0);
  }
  Touch();
  self.RefreshActive();
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
  }
  auto& roots = object().scene().roots();
  return static_cast<int>(std::find(roots.begin(), roots.end(), &object()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts places among the other siblings. With A, B,
    // C, moving A to 2 leaves B, C and inserts at the end: B, C, A. A larger index also lands
    // last, a negative one first.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
  } else {
    Scene& s = object().scene();
    s.RemoveRoot(object());
    s.AddRoot(object(), index);
  }
}

// Goes down one name per slash. The first sibling with a matching name is taken and never
// reconsidered, so with two children "a" a path "a/b" fails if only the second holds "b". An empty
// path gives this transform itself, and "a/" the same as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->object().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::Touch() {
  ++version_;
  ++object().scene().transformWrites_;  // made by its object, which sets itself first
}

}  // namespace eng
