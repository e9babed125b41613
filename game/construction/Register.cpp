/*
 * Ties the board's three component types to the names they are registered under; it adds component
 * types only, no scene rules.
 */
#include "game/construction/Register.h"

#include "game/construction/ConstructorCamera.h"
#include "game/construction/ConstructorManager.h"
#include "game/construction/DragableComponent.h"

namespace game::construction {

void Register(eng::ComponentRegistry& r) {
  r.Register<ConstructorManager>("ConstructorManager");
  r.Register<ConstructorCamera>("ConstructorCamera");
  r.Register<DragableComponent>("DragableComponent");
}

}  // namespace game::construction
