#include "engine/render/RenderComponents.h"

#include <cmath>
#include <cstdio>

#include "engine/data/Registry.h"
#include "engine/data/SceneRules.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

namespace eng {

namespace {

// The sun's direction is normalised for the light and its shadows: a zero one (a range
// cannot refuse it) gives no light and no shadows at all, drawn without a word.
void TheSunPointsSomewhere(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<RenderSettings>()) {
      const Vec4 d = s.ValueOf(*c, "_sunDirection").vec;
      if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= 1e-3f) continue;
      char got[96];
      std::snprintf(got, sizeof got, "[%g, %g, %g]", static_cast<double>(d.x), static_cast<double>(d.y),
                    static_cast<double>(d.z));
      report.ErrorAt(s, *c, "_sunDirection",
                     std::string("is ") + got +
                         ", which points nowhere: the scene would have no sunlight or shadows; "
                         "give the way the light travels, e.g. [-0.4, -1, 0.6]");
    }
}

// The far plane is pushed past the near one in play, so a camera with them the wrong way round
// sees a sliver of a millimetre: nothing.
void CamerasSeeSomething(const CheckedScene& scene, SceneReport& report) {
  for (const CheckedScene& s : scene.WithTemplates())
    for (const CheckedComponent* c : s.ComponentsOf<Camera>()) {
      const float nearClip = s.ValueOf(*c, "_nearClip").number, farClip = s.ValueOf(*c, "_farClip").number;
      if (farClip > nearClip) continue;
      char got[96];
      std::snprintf(got, sizeof got, "is %g, not beyond _nearClip %g", static_cast<double>(farClip),
                    static_cast<double>(nearClip));
      report.ErrorAt(s, *c, "_farClip",
                     std::string(got) + ": the camera would see nothing; set it past the farthest thing it shows");
    }
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<RenderSettings>("RenderSettings");
  registry.AddSceneRule("TheSunPointsSomewhere", TheSunPointsSomewhere);
  registry.AddSceneRule("CamerasSeeSomething", CamerasSeeSomething);
}

}  // namespace eng
