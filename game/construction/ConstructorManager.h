#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/FixedList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/IRobotBlueprint.h"
#include "game/core/Singleton.h"

namespace eng {
class MeshRenderer;
}

namespace game {

// The assembly board: the player drags the delivered parts onto the robot frame's five
// joints; the board remembers what sits where for the battle.
class ConstructorManager : public Singleton<ConstructorManager>, public IRobotBlueprint {
 public:
  // Both rays stop this far from the camera.
  static constexpr float kRayLength = 10.0f;
  // A release snaps to an empty joint closer than this (world units).
  static constexpr float kSnapReach = 1.0f;
  static constexpr float kSnapTime = 0.25f;
  static constexpr float kSlideBackTime = 0.33f;

  void Fields(eng::FieldVisitor& v) override;

  // The layout itself: slot k is the part on joint k, or empty.
  MemedParts& GetMemedParts() { return _memedParts; }
  const MemedParts& BuiltRobot() const override { return _memedParts; }
  const std::vector<eng::Ref<eng::Transform>>& Joints() const { return _joints; }

  // One step each of the press, drag and release; OnFrame calls them from the pointer.
  void PickPart();
  void MovePart();
  void PlacePart();
  // The nearest empty joint within kSnapReach of the point; the earlier joint on a tie.
  eng::Transform* ClosestJoint(const eng::Vec3& point) const;
  void MemorizePart(int jointIndex, int meshIndex);
  bool IsRobotComplete() const;
  void ToggleIndication(bool isShown);

  // The child index of a part's shown variant: the object holding the first mesh renderer
  // met depth-first over its active objects. -1 when it shows none.
  static int MeshIndexOf(const eng::Transform& part);
  // A part's snap onto its joint is still under way.
  bool IsSnapping() const;
  // The joint's marker renderer, as first activation stored it.
  eng::MeshRenderer* Indication(std::size_t joint) const;

  eng::Ref<eng::Transform> DraggingPart;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  // The pointer's ray from the main camera against one layer; triggers count, since the
  // parts' pickup spheres are triggers.
  bool CastPointer(int layer, eng::Vec3& point, eng::Transform** hitObject = nullptr) const;
  void Snap(eng::Transform& part, eng::Transform& joint);
  void OnSnapped(eng::Transform& part, eng::Transform& joint);
  void PulseMarkers();

  std::vector<eng::Ref<eng::Transform>> _joints;
  eng::Vec3 _originPosition{0.0f};
  MemedParts _memedParts;
  std::array<eng::Ref<eng::MeshRenderer>, kJointCount> _jointsIndications;
  // Each marker's own glow, given back when the pulse stops.
  std::array<float, kJointCount> markerEmission_{};
  // At most one snap per joint is under way at once: a part taken off its joint loses its snap.
  eng::FixedList<eng::TweenHandle, kJointCount> snaps_;
};

}  // namespace game
