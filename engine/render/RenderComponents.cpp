/*
 * Adds the render component types to the registry the caller passes in, each under a fixed string
 * name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<MeshRenderer>("MeshRenderer");
  // The same string its TypeName() returns, so a rename touches both.
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<RenderSettings>("RenderSettings");
}

}  // namespace eng
