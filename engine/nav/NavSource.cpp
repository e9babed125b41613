/*
 * Changes to a box only mark the scene's NavWorld dirty; the bake runs at that world's next
 * refresh and reads live boxes through BoxToWorld.
 */
#include "engine/nav/NavSource.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavWorld.h"

namespace eng {

void NavSource::Fields(FieldVisitor& v) {
  v.Field("_size", size_, kLengthRange);
  v.Field("_center", center_);
}

void NavSource::SetSize(const Vec3& size) {
  size_ = size;
  Changed();
}

void NavSource::SetCenter(const Vec3& center) {
  center_ = center;
  Changed();
}

Mat4 NavSource::BoxToWorld() const {
  // Applied right to left, so size_ does not scale center_: x = 0.5 with size 2 and centre 1 lands
  // at local 2.
  return transform().LocalToWorld() * glm::translate(Mat4(1.0f), center_) * glm::scale(Mat4(1.0f), size_);
}

void NavSource::Changed() {
  // Bakes take live boxes only; edits to others can wait for OnEnable.
  if (IsLive())
    if (auto* w = object().scene().FindModule<NavWorld>()) w->MarkDirty();
}

// The world finds its boxes through the scene's registry; it needs telling only that the set
// of boxes changed.
void NavSource::OnEnable() { object().scene().Module<NavWorld>().MarkDirty(); }

void NavSource::OnDisable() {
  if (auto* w = object().scene().FindModule<NavWorld>()) w->MarkDirty();
}

void NavSource::OnMovedScene(Scene& from) {
  if (!IsLive()) return;
  // The old scene's mesh loses this box and the new one gains it.
  if (auto* w = from.FindModule<NavWorld>()) w->MarkDirty();
  object().scene().Module<NavWorld>().MarkDirty();
}

}  // namespace eng
