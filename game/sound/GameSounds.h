#pragma once
#include <string_view>

namespace eng {
class Audio;
}

namespace game {

// Adds every sound of the table (Recipes.h), each clip made in the background once an output can
// play it. Called once at start-up, before the first scene.
void RegisterGameSounds(eng::Audio& audio);

// What a rival does in the run is heard, but as if across the field: the player's own
// sounds lead.
inline constexpr float kRivalVolume = 0.4f;

// The game's one way to make a sound: quiet (and free) when the program set no sound up,
// as in a test fixture or a benchmark.
void PlaySound(std::string_view name, float volume = 1.0f);
void PlayMusic(std::string_view name);
void StopMusic();
// Also sets the press sound of every button.
void InstallButtonSound();

}  // namespace game
