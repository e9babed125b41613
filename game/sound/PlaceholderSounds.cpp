// STAND-IN: plain test tones under every sound name, so the game runs, is heard and logs
// its sounds until the real recipes (game/sound/Recipes.*) replace this file.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
constexpr float kRate = static_cast<float>(eng::SoundClip::kSampleRate);
constexpr float kTau = 6.2831853f;

// A sine that dies away, with a few milliseconds of rise so it starts without a click.
eng::SoundClip Beep(float hz, float seconds, float level = 0.5f) {
  eng::SoundClip clip;
  const int n = static_cast<int>(seconds * kRate);
  clip.samples.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float envelope = std::min(1.0f, t / 0.005f) * (1.0f - static_cast<float>(i) / static_cast<float>(n));
    clip.samples[static_cast<std::size_t>(i)] = level * envelope * std::sin(kTau * hz * t);
  }
  return clip;
}

// Four soft notes a beat, each faded in and out, so neither the notes nor the loop's
// join click.
eng::SoundClip Loop(const float (&notes)[4], float beat) {
  eng::SoundClip clip;
  clip.loops = true;
  const int n = static_cast<int>(beat * kRate);
  for (float hz : notes)
    for (int i = 0; i < n; ++i) {
      const float edge = std::min({1.0f, static_cast<float>(i) / 240.0f, static_cast<float>(n - 1 - i) / 240.0f});
      clip.samples.push_back(0.15f * edge * std::sin(kTau * hz * static_cast<float>(i) / kRate));
    }
  return clip;
}
}  // namespace

void RegisterGameSounds(eng::Audio& audio) {
  using namespace sounds;
  const std::pair<const char*, eng::SoundClip> effects[] = {
      {kPartPickup, Beep(880, 0.08f)},       {kPartDeliver, Beep(660, 0.12f)},   {kBaseComplete, Beep(1320, 0.4f)},
      {kRunnerKnockdown, Beep(180, 0.25f)},  {kCarApproach, Beep(120, 0.6f, 0.3f)}, {kCarHit, Beep(90, 0.3f)},
      {kBoardSnap, Beep(1000, 0.05f)},       {kBoardSlideBack, Beep(300, 0.2f)}, {kPunch, Beep(200, 0.1f)},
      {kPunchHit, Beep(140, 0.15f)},         {kKnockout, Beep(70, 0.8f)},        {kResultsGrow, Beep(520, 0.3f)},
      {kButtonPress, Beep(1200, 0.03f, 0.3f)}, {kWinSting, Beep(784, 1.0f)},     {kLoseSting, Beep(220, 1.0f)},
  };
  for (const auto& [name, clip] : effects) audio.AddClip(name, clip);
  audio.AddClip(kMusicRun, Loop({262, 330, 392, 330}, 0.25f));
  audio.AddClip(kMusicBattle, Loop({196, 233, 294, 233}, 0.2f));
}

}  // namespace game
