#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"
#include "engine/render/MeshShape.h"

namespace eng {

// Draws one primitive mesh on its object, flat-shaded in one colour (or a picture).
// The mesh may sit offset and turned inside the object, so a part can hang from its
// joint without an extra object. Enabled flag and active object decide whether it draws.
// A colour with alpha below 1 is drawn transparent, after the opaque scene.
class MeshRenderer final : public Component {
 public:
  std::string TypeName() const override { return "MeshRenderer"; }
  void Fields(FieldVisitor& v) override;

  const ShapeDesc& shape() const { return shape_; }
  void SetShape(const ShapeDesc& shape);
  const Vec3& meshOffset() const { return offset_; }
  const Quat& meshRotation() const { return rotation_; }
  void SetMeshPose(const Vec3& offset, const Quat& rotation);

  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  const Picture& picture() const { return picture_; }
  void SetPicture(const Picture& p) { picture_ = p; }
  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }
  // 0: lit normally; 1: shows its colour unlit (screens, markers).
  float emission() const { return emission_; }
  void SetEmission(float e) { emission_ = Clamp01(e); }

  // Juice: shows the flash colour, unlit, for `duration` seconds of real time.
  void Flash(float duration = 0.08f);
  void Flash(const Color& color, float duration);
  bool flashing() const;
  const Color& flashColor() const { return flashColor_; }

  // Mesh pose relative to the object (offset, rotation, and the instance scale of the shape).
  Mat4 MeshMatrix() const;

  // Renderer bookkeeping: the mesh slot cached for one renderer generation.
  std::uint32_t cachedEpoch = 0;
  int cachedMesh = -1;

 protected:
 private:
  ShapeDesc shape_;
  Vec3 offset_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  Picture picture_;
  bool castShadows_ = true;
  float emission_ = 0.0f;
  Color flashColor_{1.0f, 1.0f, 1.0f, 1.0f};
  double flashUntil_ = -1.0;
};

}  // namespace eng
