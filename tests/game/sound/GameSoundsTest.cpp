#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace {
using namespace game::sounds;

// Every name the game asks for is there once sounds are registered, and asking plays
// something: the music loops, an effect stops by itself.
TEST(GameSounds, EveryNameIsRegisteredAndHeard) {
  struct Case {
    const char* name;
    bool music;
  } cases[] = {
      {kPartPickup, false},      {kPartDeliver, false}, {kBaseComplete, false}, {kRivalBaseComplete, false},
      {kRunnerKnockdown, false}, {kCarApproach, false}, {kCarHit, false},       {kBoardSnap, false},
      {kBoardSlideBack, false},  {kPunch, false},       {kPunchHit, false},     {kKnockout, false},
      {kResultsGrow, false},     {kButtonPress, false}, {kWinSting, false},     {kLoseSting, false},
      {kMusicRun, true},         {kMusicBattle, true},
  };
  for (const Case& c : cases) {
    eng::Engine engine;
    eng::LogCapture log;
    eng::Audio& audio = engine.AddSystem<eng::Audio>();
    game::RegisterGameSounds(audio);
    audio.UseCallerOutput();
    ASSERT_TRUE(audio.HasClip(c.name)) << c.name;
    if (c.music)
      game::PlayMusic(&engine, c.name);
    else
      game::PlaySound(&engine, c.name);
    constexpr int kSecond = eng::SoundClip::kSampleRate;
    std::vector<float> out(2 * kSecond);
    float first = 0.0f, later = 0.0f;
    audio.Render(out.data(), kSecond);
    for (float s : out) first = std::max(first, std::fabs(s));
    for (int i = 0; i < 4; ++i) audio.Render(out.data(), kSecond);
    for (float s : out) later = std::max(later, std::fabs(s));
    EXPECT_GT(first, 0.01f) << c.name << " is silent";
    if (c.music) {
      EXPECT_GT(later, 0.01f) << c.name << " stopped: music loops";
    } else {
      EXPECT_EQ(later, 0.0f) << c.name << " still sounds after five seconds";
    }
    EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.lines().front().text;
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
