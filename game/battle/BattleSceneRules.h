#pragma once
#include "engine/data/Registry.h"

namespace eng {
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::battle_rules {
// What the battle's health display and cameras must be.
void AddTo(eng::ComponentRegistry& registry);

// A level that stages a battle: its run, board and battle cameras, in that order in the
// phase controller's list, all on the main camera, the battle's off until it begins.
void PhaseCamerasSitOnTheMainCamera(const eng::CheckedScene& s, eng::SceneReport& report);
// The battle camera's _robots: the player's robot, then the rival's.
void BattleCameraFliesPastBothRobots(const eng::CheckedScene& s, eng::SceneReport& report);
// Every manager of a level is live from load.
void ServicesAreLiveFromLoad(const eng::CheckedScene& s, eng::SceneReport& report);
// Two bars, two positive maxima, the player at full health, and a panel and banner the
// knock-out can hide and show.
void HealthDisplayIsWhole(const eng::CheckedScene& s, eng::SceneReport& report);
}  // namespace game::battle_rules
