#pragma once
#include <string_view>

namespace eng {
class Audio;
class Component;
class Engine;
}  // namespace eng

namespace game {

// Adds every sound of the table (Recipes.h), each clip made in the background once an output can
// play it. Called once at start-up, before the first scene.
void RegisterGameSounds(eng::Audio& audio);

// What a rival does in the run is heard, but as if across the field: the player's own
// sounds lead.
inline constexpr float kRivalVolume = 0.4f;

// The game's one way to make a sound, heard through the audio of the engine `from` runs in:
// quiet (and free) when that engine set no sound up, as in a test fixture or a benchmark.
void PlaySound(const eng::Component& from, std::string_view name, float volume = 1.0f);
void PlaySound(eng::Engine* engine, std::string_view name, float volume = 1.0f);
void PlayMusic(const eng::Component& from, std::string_view name);
void PlayMusic(eng::Engine* engine, std::string_view name);
void StopMusic(const eng::Component& from);
// Sets the press sound of every button of the engine, played through its audio (added first).
void InstallButtonSound(eng::Engine& engine);

}  // namespace game
