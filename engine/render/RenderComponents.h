#pragma once
#include "engine/data/Registry.h"

namespace eng {

// Camera, MeshRenderer, ParticleEffect and RenderSettings, by those names.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
