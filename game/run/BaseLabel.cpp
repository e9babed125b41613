/*
 * Places a HUD rect at a lifted world point as the main camera sees it. The clamp comes after the
 * placing, since the new position may lie outside the parent.
 */
#include "game/run/BaseLabel.h"

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace game {

void BaseLabel::Fields(eng::FieldVisitor& v) {
  v.Field("_base", _base, eng::Required);
  v.Field("_lift", _lift, eng::FieldRange{0.0, 20.0});
}

// After the cameras have moved, as name tags are placed.
void BaseLabel::OnLateFrame() {
  const eng::Camera* camera = eng::Camera::Main(engine());
  const eng::Transform* base = _base.Get();
  eng::UiRect* rect = object().GetComponent<eng::UiRect>();
  // Without a camera, base or rect, the placement is skipped.
  if (!camera || !base || !rect) return;
  rect->SetScreenPosition(camera->WorldToScreenPoint(base->position() + eng::kUp * _lift));
  rect->KeepWithinParent();
}

}  // namespace game
