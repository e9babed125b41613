#include "game/results/LeaderboardController.h"

#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LeaderboardController::Fields(eng::FieldVisitor& v) {
  v.Field("_scrollContainer", _scrollContainer);
  v.Field("_headerText", _headerText);
  v.Field("_continueButton", _continueButton);
}

void LeaderboardController::ShowLeaderboard() {}
void LeaderboardController::InitLeaderboardData() {}

}  // namespace game
