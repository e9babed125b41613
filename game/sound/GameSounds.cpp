#include "game/sound/GameSounds.h"

#include <iterator>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/UiSystem.h"
#include "game/sound/Recipes.h"
#include "game/sound/SoundNames.h"

namespace game {

// Making them all takes a few tens of milliseconds (the music most): made on their own
// thread once there is a card to hear them, and never in a headless run, whose sound log
// needs only their names.
void RegisterGameSounds(eng::Audio& audio) {
  std::vector<eng::Audio::ClipRecipe> recipes;
  recipes.reserve(std::size(kSounds));
  for (const SoundRecipe& r : kSounds) recipes.push_back({r.name, [recipe = &r] { return recipe->Make(); }});
  audio.AddClipsToMake(std::move(recipes));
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
