#include "game/sound/GameSounds.h"

#include "engine/audio/Audio.h"
#include "engine/ui/UiSystem.h"
#include "game/sound/Recipes.h"
#include "game/sound/SoundNames.h"

namespace game {

// Making them all takes a few tens of milliseconds (the music most): on their own thread,
// they are ready long before the first sound, and the first frame does not wait.
void RegisterGameSounds(eng::Audio& audio) {
  audio.AddClipsInBackground([] {
    eng::Audio::NamedClips clips;
    clips.reserve(AllSounds().size());
    for (const SoundRecipe& r : AllSounds()) clips.emplace_back(r.name, r.make());
    return clips;
  });
}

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
