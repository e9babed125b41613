#include "game/construction/Register.h"

#include "game/construction/ConstructorCamera.h"
#include "game/construction/ConstructorManager.h"
#include "game/construction/DragableComponent.h"
#include "game/core/PartsLibrary.h"
#include "game/core/RobotPartKind.h"
#include "game/core/RobotPartSO.h"

namespace game::construction {

void Register(eng::ComponentRegistry& r) {
  r.Register<ConstructorManager>("ConstructorManager");
  r.Register<ConstructorCamera>("ConstructorCamera");
  r.Register<DragableComponent>("DragableComponent");
  r.Register<HeadComponent>("HeadComponent");
  r.Register<ArmComponent>("ArmComponent");
  r.Register<LegComponent>("LegComponent");
  r.Register<PartsLibrary>("PartsLibrary");
  r.Register<RobotPartSO>("RobotPartSO");
}

}  // namespace game::construction
