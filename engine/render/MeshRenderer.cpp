/*
 * Holds what one object's mesh looks like: its shape, pose, colours and a timed flash. Changing
 * the shape drops the cached mesh slot, while pose and colour leave it alone. A flash is stored as
 * an end time and compared with the unscaled clock, so nothing has to count it down.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"

namespace eng {

void MeshRenderer::Fields(FieldVisitor& v) {
  v.Enum("_shape", shape_.shape, MeshShapeNames());
  v.Field("_size", shape_.size, kLengthRange);
  v.Field("_bevel", shape_.bevel, kLengthRange);
  v.Field("_top", shape_.top);
  v.Field("_segments", shape_.segments, {0, 256});
  v.Field("_offset", offset_, kOffsetRange);
  v.Field("_rotation", rotation_);
  v.Color("_color", color_);
  v.Field("_picture", picture_);
  v.Field("_castShadows", castShadows_);
  v.Field("_emission", emission_);
  v.Color("_flashColor", flashColor_);
  // Fields may change the mesh: look it up again at the next draw.
  cachedMesh = -1;
}

void MeshRenderer::SetShape(const ShapeDesc& shape) {
  shape_ = shape;
  cachedMesh = -1;
}

void MeshRenderer::SetMeshPose(const Vec3& offset, const Quat& rotation) {
  offset_ = offset;
  rotation_ = glm::normalize(rotation);
}

namespace {
double Now(const Component& c) {
  Engine* e = c.enginePtr();
  // Without an engine the clock reads 0, still past flashUntil_'s initial -1, so an unflashed
  // renderer reports no flash.
  return e ? e->time().unscaledTime : 0.0;
}
}  // namespace

void MeshRenderer::Flash(float duration) { Flash(flashColor_, duration); }

void MeshRenderer::Flash(const Color& color, float duration) {
  flashColor_ = color;
  flashUntil_ = Now(*this) + std::max(duration, 0.0f);
}

bool MeshRenderer::flashing() const { return Now(*this) < flashUntil_; }

// The scale is 1 for shapes whose mesh is already built at full size.
Mat4 MeshRenderer::MeshMatrix() const { return Compose(offset_, rotation_, InstanceScale(shape_)); }

}  // namespace eng
