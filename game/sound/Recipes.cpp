/*
 * Looks a sound up by name in kSounds and runs its recipe afresh on each call, keeping no copy.
 */
#include "game/sound/Recipes.h"

#include <stdexcept>
#include <string>

namespace game {

eng::SoundClip MakeSound(std::string_view name) {
  if (const SoundRecipe* recipe = FindSound(name)) return recipe->Make();
  throw std::invalid_argument("no sound is named '" + std::string(name) +
                              "'; the sounds are listed in game/sound/Recipes.h");
}

}  // namespace game
