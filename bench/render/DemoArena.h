#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"

namespace demo {

// An arena-sized scene built from primitives the way level data will build it: tiled
// floor, walls, four team bases, six runners (one carrying a part), fourteen robot parts
// with their glow, two cars, and a few one-shot effects. For the render benchmark and
// for looking at the house style in a picture.
struct Arena {
  eng::Camera* camera = nullptr;
  std::vector<eng::ParticleEffect*> bursts;  // confetti, sparks, a puff, an explosion
  std::vector<eng::Transform*> runners;
  std::vector<eng::Transform*> cars;
};

Arena BuildArena(eng::Scene& scene);

// Moves runners and cars along their paths at time t (seconds), as a run would.
void Animate(Arena& arena, float t);

}  // namespace demo
