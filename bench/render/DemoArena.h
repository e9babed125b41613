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

// A run's HUD over the arena: timer, the four teams' scores on a panel, a pause button
// and the joystick as it looks under a finger. Text, rounded panels and circles, so the
// benchmark pays for the UI pass too.
void BuildHud(eng::Scene& scene);

// Moves runners and cars along their paths at time t (seconds), as a run would.
void Animate(Arena& arena, float t);

}  // namespace demo
