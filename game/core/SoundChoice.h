#pragma once
#include <optional>

namespace eng {
class Engine;
}  // namespace eng

namespace game {

// Whether the game makes sound: the player's choice, kept in settings.json as "sound"
// (on until they turn it off).
inline constexpr const char* kSoundSetting = "sound";
bool SoundOn(const eng::Engine& engine);
// Stores the choice in the engine's settings and applies it to the engine's sound.
void SetSoundOn(eng::Engine& engine, bool on);

// The one place the choice reaches the mixer. It also logs each change ("sound off",
// "sound on") in the engine's log.
void ApplySoundChoice(eng::Engine& engine, bool on);
// What the engine's sound plays with: the choice applied last (on until one is); nullopt for an
// engine without sound.
std::optional<bool> AppliedSoundChoice(eng::Engine& engine);

}  // namespace game
