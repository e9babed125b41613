/*
 * Registers the results components, their one bindable action and the scene rules.
 */
#include "game/results/Register.h"

#include "game/results/HudLayoutRules.h"
#include "game/results/LeaderboardController.h"
#include "game/results/LeaderbordItem.h"
#include "game/results/ResultsSceneRules.h"

namespace game::results {

void Register(eng::ComponentRegistry& r) {
  r.Register<LeaderboardController>("LeaderboardController");
  r.Register<LeaderbordItem>("LeaderbordItem");

  // FilledOnCreation looks for this exact action name, so the two must change together.
  r.RegisterAction<LeaderboardController>("InitLeaderboardData", &LeaderboardController::InitLeaderboardData);

  results_rules::AddTo(r);
  hud_rules::AddTo(r);
}

}  // namespace game::results
