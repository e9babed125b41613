#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/math/Math.h"

namespace eng {

// Light, sky and fog of a scene: one per scene, on any object. A scene without one
// is drawn with these defaults (the house look: bright, soft, cool shadows).
class RenderSettings final : public Component {
 public:
  std::string TypeName() const override { return "RenderSettings"; }
  void Fields(FieldVisitor& v) override;

  // The live settings of the current engine's scenes, or nullptr (use defaults).
  static RenderSettings* Current(Engine& engine);

  Color skyTop = Hex(0x7EC8F2);
  Color skyHorizon = Hex(0xDDF3FF);
  Vec3 sunDirection{-0.4f, -1.0f, 0.6f};  // the way the light travels
  Color sunColor = Hex(0xFFF4E0);
  float sunIntensity = 0.95f;
  Color ambientSky = Hex(0xBFD9FF);
  Color ambientGround = Hex(0x8C7B62);
  float ambientIntensity = 0.45f;
  bool shadows = true;
  // Share of the sun's light that still reaches shadowed faces: blue-grey, never black.
  Color shadowColor = Hex(0x5A6E96);
  float shadowDistance = 45.0f;  // how far from the camera shadows reach
  float shadowBias = 0.03f;      // world units a surface must lie behind a caster to be shadowed
  Color fogColor = Hex(0xDDF3FF);
  float fogStart = 30.0f;
  float fogEnd = 90.0f;
  float fogDensity = 0.85f;  // at fogEnd and beyond

  static Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
  }

 protected:
};

}  // namespace eng
