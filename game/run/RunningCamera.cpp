#include "game/run/RunningCamera.h"

#include "engine/data/Fields.h"

namespace game {

void RunningCamera::Fields(eng::FieldVisitor& v) {
  v.Field("_camOffset", _camOffset, eng::FieldRange{-1000.0, 1000.0});
  v.Field("_rotation", _rotation, eng::FieldRange{-360.0, 360.0});
}
void RunningCamera::OnStart() {}
void RunningCamera::OnLateFrame() {}
void RunningCamera::MoveCamera() {}
eng::Routine RunningCamera::Opening() { co_return; }

}  // namespace game
