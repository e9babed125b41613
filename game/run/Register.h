#pragma once
#include "engine/data/Registry.h"

namespace game::run {
// The collection run: runners, carried parts, bases, cars, the run camera and the
// tutorial, with the rules that keep a run playable.
// Called once per registry, from RegisterAllComponents.
void Register(eng::ComponentRegistry& registry);
}  // namespace game::run
