#include "game/construction/ConstructorCamera.h"

#include "engine/data/Fields.h"

namespace game {

void ConstructorCamera::Fields(eng::FieldVisitor& v) {
  v.Field("_offsetFromConstructor", _offsetFromConstructor);
  v.Field("_rotation", _rotation);
}

void ConstructorCamera::MoveCameraToConstructor(const eng::Vec3&) {}

}  // namespace game
