#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/LogCapture.h"
#include "game/sound/GameSounds.h"
#include "game/sound/Recipes.h"
#include "game/sound/SoundNames.h"

namespace {
using namespace game::sounds;

// Every sound of the table is there once sounds are registered, and asking plays something:
// one that loops keeps sounding, an effect stops by itself.
TEST(GameSounds, EverySoundIsRegisteredAndHeard) {
  for (const game::SoundRecipe& sound : game::kSounds) {
    eng::Engine engine;
    eng::LogCapture log(engine.log());
    eng::Audio& audio = engine.AddSystem<eng::Audio>();
    game::RegisterGameSounds(audio);
    audio.UseCallerOutput();
    ASSERT_TRUE(audio.HasClip(sound.name)) << sound.name;
    if (sound.loops)
      game::PlayMusic(&engine, sound.name);
    else
      game::PlaySound(&engine, sound.name);
    constexpr int kSecond = eng::SoundClip::kSampleRate;
    std::vector<float> out(2 * kSecond);
    float first = 0.0f, later = 0.0f;
    audio.Render(out.data(), kSecond);
    for (float s : out) first = std::max(first, std::fabs(s));
    for (int i = 0; i < 4; ++i) audio.Render(out.data(), kSecond);
    for (float s : out) later = std::max(later, std::fabs(s));
    EXPECT_GT(first, 0.01f) << sound.name << " is silent";
    if (sound.loops) {
      EXPECT_GT(later, 0.01f) << sound.name << " stopped: music loops";
    } else {
      EXPECT_EQ(later, 0.0f) << sound.name << " still sounds after five seconds";
    }
    EXPECT_TRUE(log.lines().empty()) << sound.name << ": " << log.lines().front().text;
  }
}

// A game fixture that never set sound up gets no sound system from the game's calls.
TEST(GameSounds, PlayingWithoutSoundSetUpMakesNoSystem) {
  eng::Engine engine;
  game::PlaySound(&engine, kPunch);
  game::PlayMusic(&engine, kMusicRun);
  EXPECT_EQ(eng::Audio::Find(&engine), nullptr);
}
}  // namespace
