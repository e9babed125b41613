#pragma once
#include "engine/data/BuiltScene.h"
#include "engine/data/SceneRules.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game::hud_rules {

// Adds this file's rules to the registry, each under its own name.
void AddTo(eng::ComponentRegistry& registry);

// At each screen shape the HUD is made for, the panels shown from load (HUD, start screen,
// hints, the sound button) keep inside the screen and off each other, and the name tags'
// area (ProfileController's _canvasTransform, where tags and labels over the world are
// kept) is on the screen and clear of every panel that stays through the run.
void HudPanelsKeepApart(const eng::BuiltScene& scene, eng::SceneReport& report);

}  // namespace game::hud_rules
