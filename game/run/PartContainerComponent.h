#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

class PartsCollector;

// A runner's one carried part: in the hand for the pick-up animation, then at the carrying
// spot (this object), until it is thrown back onto the field or handed to the base.
class PartContainerComponent : public eng::Behaviour {
 public:
  static constexpr float kHandTime = 0.66f;    // the runner's pick-up animation
  static constexpr float kSettleTime = 0.25f;  // hand to carrying spot
  static constexpr float kDropHop = 5.0f;
  static constexpr float kDropTime = 1.0f;

  void Fields(eng::FieldVisitor& v) override;

  // Callers check first: the hand is empty and the part pickable.
  void PutPartInContainer(eng::Transform& part);
  // Throws the carried part along a hop to endPoint; it is pickable again when it lands.
  void DropPart(const eng::Vec3& endPoint);
  // Hands the carried part to that base for good.
  void GivePart(PartsCollector& partsCollector);
  eng::Transform* GetPartInContainer() const { return _partInContainer.Get(); }

 private:
  void OnCreate() override;
  eng::Routine PutInCycle(eng::Ref<eng::Transform> part);

  eng::Ref<eng::Transform> _hand;
  eng::Ref<eng::Transform> _partInContainer;
  eng::RoutineHandle _putInCycle;
};

}  // namespace game
