/*
 * Registers the leaderboard components, the action that fills the rows, and the rules for results
 * and HUD.
 */
#include "game/results/ResultsComponents.h"

#include "game/results/HudLayoutRules.h"
#include "game/results/LeaderboardController.h"
#include "game/results/LeaderbordItem.h"
#include "game/results/ResultsSceneRules.h"

namespace game {

void RegisterResultsComponents(eng::ComponentRegistry& r) {
  r.Register<LeaderboardController>("LeaderboardController");
  r.Register<LeaderbordItem>("LeaderbordItem");
  r.RegisterAction<LeaderboardController>("InitLeaderboardData", &LeaderboardController::InitLeaderboardData);
  results_rules::AddTo(r);
  // The component is given by name here, so this code needs no ProfileController type.
  r.AddBuiltSceneRule("ProfileController", hud_rules::HudPanelsKeepApart);
}

}  // namespace game
