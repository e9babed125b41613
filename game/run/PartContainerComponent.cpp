#include "game/run/PartContainerComponent.h"

#include "engine/data/Fields.h"
#include "game/run/PartsCollector.h"

namespace game {

void PartContainerComponent::Fields(eng::FieldVisitor& v) { v.Field("_hand", _hand, eng::Required); }
void PartContainerComponent::PutPartInContainer(eng::Transform&) {}
void PartContainerComponent::DropPart(const eng::Vec3&) {}
void PartContainerComponent::GivePart(PartsCollector&) {}
eng::Routine PartContainerComponent::PutInCycle(eng::Ref<eng::Transform>) { co_return; }

}  // namespace game
