#pragma once
#include "engine/data/Registry.h"

namespace eng {
class BuiltScene;
class CheckedScene;
class SceneReport;
}  // namespace eng

namespace game::results_rules {
// What the results screen must be.
void AddTo(eng::ComponentRegistry& registry);

// At least this many rows: the player's rows are 8 and 42, the list reads as a long one, and
// after a loss, with row 42 scrolled to the top, rows still fill a tall phone's screen below it.
inline constexpr std::size_t kMinRows = 56;

// Live from load but shrunk to nothing, filled once from data before it grows in, with
// enough rows and a button that loads the next level.
void ResultsScreenIsReady(const eng::CheckedScene& s, eng::SceneReport& report);
// On the built level, grown in, at every screen shape the HUD is made for: the button the
// results go on by lies whole on the screen.
void ContinueButtonIsOnTheScreen(const eng::BuiltScene& scene, eng::SceneReport& report);
}  // namespace game::results_rules
