#include "game/core/PartsLibrary.h"

#include "engine/data/Fields.h"

namespace game {

void RobotPartSO::Fields(eng::FieldVisitor& v) { v.Field("_partPrefab", _partPrefab, eng::Required); }
void PartsLibrary::Fields(eng::FieldVisitor& v) { v.Field("_parts", _parts); }

}  // namespace game
