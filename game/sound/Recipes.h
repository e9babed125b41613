#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace game {

// One of the game's sounds: its name from game/sound/SoundNames.h and the code that makes it.
struct SoundRecipe {
  const char* name;
  eng::SoundClip (*make)();
};

// Every sound the game plays, in the order SoundNames.h lists them. Each is made from code
// alone and comes out the same, sample for sample, on every run.
const std::vector<SoundRecipe>& AllSounds();

// Makes the sound of that name; an unknown name throws std::invalid_argument naming it.
eng::SoundClip MakeSound(std::string_view name);

}  // namespace game
