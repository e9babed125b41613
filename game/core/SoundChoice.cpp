#include "game/core/SoundChoice.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/data/SettingsStore.h"

namespace game {

bool SoundOn(const eng::Engine& engine) { return engine.Service<eng::SettingsStore>().GetBool(kSoundSetting, true); }

void SetSoundOn(eng::Engine& engine, bool on) {
  engine.Service<eng::SettingsStore>().SetBool(kSoundSetting, on);
  ApplySoundChoice(engine, on);
}

// Said only on a change: sound starts on, so a launch with it on stays quiet. The mixer's own
// mute is the applied choice, so each engine keeps its own.
void ApplySoundChoice(eng::Engine& engine, bool on) {
  eng::Audio* audio = eng::Audio::Find(&engine);
  const bool was = audio ? !audio->muted() : true;
  if (on != was) engine.log().Info(on ? "sound on" : "sound off");
  if (audio) audio->SetMuted(!on);
}

std::optional<bool> AppliedSoundChoice(eng::Engine& engine) {
  const eng::Audio* audio = eng::Audio::Find(&engine);
  return audio ? std::optional<bool>(!audio->muted()) : std::nullopt;
}

}  // namespace game
