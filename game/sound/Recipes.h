#pragma once
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "game/sound/Effects.h"
#include "game/sound/Music.h"

namespace game {

// One of the game's sounds: the name it is made and asked for under, the code that makes its
// samples, and whether it starts again at its end (the music).
struct SoundRecipe {
  const char* name;
  std::vector<float> (*make)();
  bool loops;

  eng::SoundClip Make() const { return {make(), loops}; }
};

// Every sound the game plays: the registry, the recipes and their tests all walk this table.
// Each is made from code alone and comes out the same, sample for sample, on every run.
inline constexpr SoundRecipe kSounds[] = {
    {"part_pickup", effects::PartPickup, false},
    {"part_deliver", effects::PartDeliver, false},
    {"base_complete", effects::BaseComplete, false},             // the base's fifth part
    {"rival_base_complete", effects::RivalBaseComplete, false},  // a rival's base full: not a win
    {"runner_knockdown", effects::RunnerKnockdown, false},
    {"car_approach", effects::CarApproach, false},
    {"car_hit", effects::CarHit, false},
    {"board_snap", effects::BoardSnap, false},
    {"board_slide_back", effects::BoardSlideBack, false},
    {"punch", effects::Punch, false},
    {"punch_hit", effects::PunchHit, false},
    {"knockout", effects::Knockout, false},
    {"results_grow", effects::ResultsGrow, false},
    {"button_press", effects::ButtonPress, false},
    {"win_sting", effects::WinSting, false},
    {"lose_sting", effects::LoseSting, false},
    {"music_run", music::RunLoop, true},
    {"music_battle", music::BattleLoop, true},
};

// The table's entry of that name, or null.
// The place of the sound of that name in kSounds, or -1. By index rather than by pointer: a
// build with the undefined-behaviour checks cannot evaluate pointers into the table at compile
// time.
constexpr int SoundIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kSounds); ++i)
    if (name == std::string_view(kSounds[i].name)) return static_cast<int>(i);
  return -1;
}
constexpr const SoundRecipe* FindSound(std::string_view name) {
  const int i = SoundIndex(name);
  return i < 0 ? nullptr : &kSounds[i];
}

// Two sounds of one name: the second could never be asked for.
constexpr bool EachSoundNamedOnce() {
  for (std::size_t i = 0; i < std::size(kSounds); ++i)
    if (SoundIndex(kSounds[i].name) != static_cast<int>(i)) return false;
  return true;
}
static_assert(EachSoundNamedOnce(), "two sounds of kSounds share a name");

// Makes the sound of that name; an unknown name throws std::invalid_argument naming it.
eng::SoundClip MakeSound(std::string_view name);

}  // namespace game
