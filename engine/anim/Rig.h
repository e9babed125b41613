#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {

class Animator;
class Transform;

// One bone's pose relative to its rest pose: Euler degrees in the bone's rest frame
// (x pitches a hanging limb backwards and a torso forwards) and a local offset.
struct BonePose {
  Vec3 euler{0.0f};
  Vec3 offset{0.0f};

  // Straight blend of angles and offsets: poses stay well under half a turn apart.
  static BonePose Mix(const BonePose& a, const BonePose& b, float t) {
    return {a.euler + (b.euler - a.euler) * t, a.offset + (b.offset - a.offset) * t};
  }
};

// A procedural rig: poses child transforms of its object, found by name, from an
// Animator's parameters. Each bone's rest pose is taken when the bones are found (the
// first time it is driven), and every pose is written relative to it, so putting the rig
// to rest returns the model exactly to how it was built. A missing bone is logged once
// and left out; the rest of the rig still moves.
class Rig : public Component {
 public:
  // One frame: finds the bones the first time, then advances the motions and poses.
  void Drive(Animator& animator, float dt);
  // Every bone back at rest, motions restarted.
  void RestorePose();
  // Finds the bones again at the next drive (after the model under it was rebuilt).
  void Rebind();
  bool bound() const { return bound_; }

  // The transform found for a bone, or nullptr.
  Transform* bone(int index) const;
  int boneCount() const { return static_cast<int>(bones_.size()); }

 protected:
  // Declares the bones in index order with AddBone; called when the rig binds.
  virtual void DeclareBones() = 0;
  virtual void Animate(Animator& animator, float dt) = 0;
  // Adds the parameters this rig reads to the animator (Animator::AddParameter): done when the
  // animator is enabled and when the rig binds, so no set made in play grows its table.
  virtual void DeclareParameters(Animator& /*animator*/) const {}
  // The pose went back to rest: forget running motions.
  virtual void ResetMotion() {}

  // An empty name leaves the bone out on purpose. Missing required bones are reported.
  int AddBone(const std::string& name, bool required);
  void Pose(int index, const BonePose& pose);

  void OnDisable() override { RestorePose(); }

 private:
  friend class Animator;  // declares the rig's parameters when enabled
  void Bind(Animator& animator);
  Transform* FindBone(const std::string& name) const;

  struct Bone {
    std::string name;
    Ref<Transform> transform;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<Bone> bones_;
  bool bound_ = false;
};

}  // namespace eng
