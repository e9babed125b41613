/*
 * Exposes a scene's light, sky and fog values to field visitors under fixed names, and finds the
 * live instance that the renderer reads each frame.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace eng {

void RenderSettings::Fields(FieldVisitor& v) {
  v.Color("_skyTop", skyTop);
  v.Color("_skyHorizon", skyHorizon);
  v.Field("_sunDirection", sunDirection);
  v.Color("_sunColor", sunColor);
  v.Field("_sunIntensity", sunIntensity);
  v.Color("_ambientSky", ambientSky);
  v.Color("_ambientGround", ambientGround);
  v.Field("_ambientIntensity", ambientIntensity);
  v.Field("_shadows", shadows);
  v.Color("_shadowColor", shadowColor);
  v.Field("_shadowDistance", shadowDistance);
  v.Field("_shadowBias", shadowBias);
  v.Color("_fogColor", fogColor);
  v.Field("_fogStart", fogStart);
  v.Field("_fogEnd", fogEnd);
  v.Field("_fogDensity", fogDensity);
}

// Null means no current engine or no live settings; Renderer::Render then draws with a
// default-constructed RenderSettings.
RenderSettings* RenderSettings::Current() {
  return Engine::Current() ? FirstLive<RenderSettings>() : nullptr;
}

}  // namespace eng
