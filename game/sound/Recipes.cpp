#include "game/sound/Recipes.h"

#include <stdexcept>
#include <string>

#include "game/sound/Effects.h"
#include "game/sound/Music.h"
#include "game/sound/SoundNames.h"

namespace game {

const std::vector<SoundRecipe>& AllSounds() {
  static const std::vector<SoundRecipe> recipes = {
      {sounds::kPartPickup, effects::PartPickup},
      {sounds::kPartDeliver, effects::PartDeliver},
      {sounds::kBaseComplete, effects::BaseComplete},
      {sounds::kRivalBaseComplete, effects::RivalBaseComplete},
      {sounds::kRunnerKnockdown, effects::RunnerKnockdown},
      {sounds::kCarApproach, effects::CarApproach},
      {sounds::kCarHit, effects::CarHit},
      {sounds::kBoardSnap, effects::BoardSnap},
      {sounds::kBoardSlideBack, effects::BoardSlideBack},
      {sounds::kPunch, effects::Punch},
      {sounds::kPunchHit, effects::PunchHit},
      {sounds::kKnockout, effects::Knockout},
      {sounds::kResultsGrow, effects::ResultsGrow},
      {sounds::kButtonPress, effects::ButtonPress},
      {sounds::kWinSting, effects::WinSting},
      {sounds::kLoseSting, effects::LoseSting},
      {sounds::kMusicRun, music::RunLoop},
      {sounds::kMusicBattle, music::BattleLoop},
  };
  return recipes;
}

eng::SoundClip MakeSound(std::string_view name) {
  for (const SoundRecipe& recipe : AllSounds())
    if (name == recipe.name) return recipe.make();
  throw std::invalid_argument("no sound is named '" + std::string(name) +
                              "'; the names are listed in game/sound/SoundNames.h");
}

}  // namespace game
