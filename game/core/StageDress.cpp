/*
 * Binds the dress's two scene references to their field names, both of them mandatory.
 */
#include "game/core/StageDress.h"

#include "engine/data/Fields.h"

namespace game {

void StageDress::Fields(eng::FieldVisitor& v) {
  v.Field("_keepClear", _keepClear, eng::Required);
  v.Field("_backdrop", _backdrop, eng::Required);
}

}  // namespace game
