#include "game/sound/GameSounds.h"

#include "engine/audio/Audio.h"
#include "engine/ui/UiSystem.h"
#include "game/sound/SoundNames.h"

namespace game {

void PlaySound(std::string_view name, float volume) {
  if (eng::Audio* audio = eng::Audio::Find()) audio->Play(name, volume);
}

void PlayMusic(std::string_view name) {
  if (eng::Audio* audio = eng::Audio::Find()) audio->PlayMusic(name);
}

void StopMusic() {
  if (eng::Audio* audio = eng::Audio::Find()) audio->StopMusic();
}

void InstallButtonSound() {
  eng::UiSystem::Get().SetPressHook([] { PlaySound(sounds::kButtonPress); });
}

}  // namespace game
