#include "game/sound/GameSounds.h"

#include <iterator>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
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

void PlaySound(eng::Engine* engine, std::string_view name, float volume) {
  if (eng::Audio* audio = eng::Audio::Find(engine)) audio->Play(name, volume);
}
void PlaySound(const eng::Component& from, std::string_view name, float volume) {
  PlaySound(from.enginePtr(), name, volume);
}

void PlayMusic(eng::Engine* engine, std::string_view name) {
  if (eng::Audio* audio = eng::Audio::Find(engine)) audio->PlayMusic(name);
}
void PlayMusic(const eng::Component& from, std::string_view name) { PlayMusic(from.enginePtr(), name); }

void StopMusic(const eng::Component& from) {
  if (eng::Audio* audio = eng::Audio::Find(from.enginePtr())) audio->StopMusic();
}

void InstallButtonSound(eng::Engine& engine) {
  eng::Audio* audio = eng::Audio::Find(&engine);
  engine.System<eng::UiSystem>().SetPressHook([audio] {
    if (audio) audio->Play(sounds::kButtonPress, 1.0f);
  });
}

}  // namespace game
