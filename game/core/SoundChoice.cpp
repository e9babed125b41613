#include "game/core/SoundChoice.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/SettingsStore.h"

namespace game {
namespace {
std::optional<bool> g_applied;
}  // namespace

bool SoundOn(const eng::Engine& engine) { return engine.Service<eng::SettingsStore>().GetBool(kSoundSetting, true); }

void SetSoundOn(eng::Engine& engine, bool on) {
  engine.Service<eng::SettingsStore>().SetBool(kSoundSetting, on);
  ApplySoundChoice(engine, on);
}

// Said only on a change: sound starts on, so a launch with it on stays quiet.
void ApplySoundChoice(eng::Engine& engine, bool on) {
  const bool was = g_applied.value_or(true);
  g_applied = on;
  if (on != was) engine.log().Info(on ? "sound on" : "sound off");
  // Before the engine exists (--mute at start) there is no mixer yet: it takes the choice
  // when the session makes it.
  if (eng::Audio* audio = eng::Audio::Find()) audio->SetMuted(!on);
}

std::optional<bool> AppliedSoundChoice() { return g_applied; }

}  // namespace game
