#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/Singleton.h"

namespace game {

class PartContainerComponent;

// The tutorial level's guide: pointers that lead the player's runner to the next parts while
// its hands are empty and home while it carries one. Gone, with its object, once the last
// tutorial part is delivered.
class TutorialController : public Singleton<TutorialController> {
 public:
  static constexpr float kNearSquared = 36.0f;  // within 6 units a pointer hovers over its target
  static constexpr float kHoverHeight = 1.5f;
  static constexpr float kGlide = 5.0f;         // per second, clamped to one step
  static constexpr float kLeadDistance = 2.0f;  // far: the pointer runs this far ahead of the runner

  void Fields(eng::FieldVisitor& v) override;

  // Any base's delivery lands here; the tutorial forgets the part if it pointed at it.
  void RemovePartFromTutorial(eng::Transform& part);

  const std::vector<eng::Ref<eng::Transform>>& Parts() const { return _parts; }

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void PointAt(eng::Transform& pointer, const eng::Transform& target, const eng::Vec3& runner, float dt) const;

  eng::Ref<eng::Transform> _partsCollectorTransform;
  eng::Ref<eng::Transform> _playerTransform;
  std::vector<eng::Ref<eng::Transform>> _parts;
  std::vector<eng::Ref<eng::Transform>> _pointers;
  eng::Ref<PartContainerComponent> _partContainer;
};

}  // namespace game
