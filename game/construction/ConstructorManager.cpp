#include "game/construction/ConstructorManager.h"

#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ConstructorManager::Fields(eng::FieldVisitor& v) { v.Field("_joints", _joints); }

}  // namespace game
