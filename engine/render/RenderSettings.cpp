/*
 * Hands the scene-wide sky, sunlight, ambient, shadow and fog values to the field visitor, with
 * ranges on the scalar numbers, and looks up the first live settings component of an engine.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace eng {

void RenderSettings::Fields(FieldVisitor& v) {
  v.Color("_skyTop", skyTop);
  v.Color("_skyHorizon", skyHorizon);
  // Takes no range; a scene rule in RenderComponents.cpp reports directions shorter than 0.001
  // instead.
  v.Field("_sunDirection", sunDirection);
  v.Color("_sunColor", sunColor);
  v.Field("_sunIntensity", sunIntensity, {0.0, 100.0});
  v.Color("_ambientSky", ambientSky);
  v.Color("_ambientGround", ambientGround);
  v.Field("_ambientIntensity", ambientIntensity, {0.0, 100.0});
  v.Field("_shadows", shadows);
  v.Color("_shadowColor", shadowColor);
  v.Field("_shadowDistance", shadowDistance, kLengthRange);
  v.Field("_shadowBias", shadowBias, {0.0, 1.0});
  v.Color("_fogColor", fogColor);
  v.Field("_fogStart", fogStart, {0.0, 100000.0});
  v.Field("_fogEnd", fogEnd, {0.0, 100000.0});
  v.Field("_fogDensity", fogDensity, {0.0, 1.0});
}

RenderSettings* RenderSettings::Current(Engine& engine) { return FirstLive<RenderSettings>(engine); }

}  // namespace eng
