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
// Stores the choice in the engine's settings and applies it.
void SetSoundOn(eng::Engine& engine, bool on);

// The one place the choice reaches the mixer. It also logs each change ("sound off",
// "sound on") in the engine's log.
void ApplySoundChoice(eng::Engine& engine, bool on);
// What was applied last; nullopt before the first time.
std::optional<bool> AppliedSoundChoice();

}  // namespace game
