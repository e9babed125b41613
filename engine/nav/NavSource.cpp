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
  return transform().LocalToWorld() * glm::translate(Mat4(1.0f), center_) * glm::scale(Mat4(1.0f), size_);
}

void NavSource::Changed() {
  if (IsLive())
    if (auto* w = object().scene().FindModule<NavWorld>()) w->MarkDirty();
}

void NavSource::OnEnable() { object().scene().Module<NavWorld>().AddSource(*this); }

void NavSource::OnDisable() {
  if (auto* w = object().scene().FindModule<NavWorld>()) w->RemoveSource(*this);
}

}  // namespace eng
