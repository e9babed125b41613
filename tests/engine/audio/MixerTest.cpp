#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {
constexpr int kRate = eng::SoundClip::kSampleRate;
constexpr float kTau = 6.2831853f;

eng::SoundClip Constant(float value, int frames, bool loops = false) {
  eng::SoundClip c;
  c.samples.assign(static_cast<std::size_t>(frames), value);
  c.loops = loops;
  return c;
}

eng::SoundClip Sine(float hz, float amplitude, int frames) {
  eng::SoundClip c;
  for (int i = 0; i < frames; ++i) c.samples.push_back(amplitude * std::sin(kTau * hz * static_cast<float>(i) / kRate));
  return c;
}

// Interleaved stereo.
std::vector<float> Render(eng::Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The largest second difference of one side: how sharply the wave bends. A hard clamp
// bends at a corner, which is the crackle.
float Bend(const std::vector<float>& s, int side, std::size_t fromFrame) {
  float worst = 0.0f;
  for (std::size_t i = fromFrame + 2; i < s.size() / 2; ++i)
    worst = std::max(worst, std::fabs(s[2 * i + side] - 2 * s[2 * (i - 1) + side] + s[2 * (i - 2) + side]));
  return worst;
}
}  // namespace

TEST(Mixer, AClipComesOutAtItsVolumeOnEachSideByPan) {
  const eng::SoundClip clip = Constant(0.5f, 100);
  struct Case {
    float volume, pan, left, right;
  } cases[] = {
      {1.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, -1.0f, 0.5f, 0.0f},
      {1.0f, 1.0f, 0.0f, 0.5f}, {0.8f, 0.5f, 0.2f, 0.4f},
  };
  for (const Case& c : cases) {
    eng::Mixer m;
    m.Play(clip, c.volume, c.pan);
    const std::vector<float> out = Render(m, 120);
    EXPECT_FLOAT_EQ(out[0], c.left) << "volume " << c.volume << " pan " << c.pan;
    EXPECT_FLOAT_EQ(out[1], c.right) << "volume " << c.volume << " pan " << c.pan;
    EXPECT_FLOAT_EQ(out[2 * 99], c.left);
    // Past its last sample the clip is over and its voice free.
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
  }
}

TEST(Mixer, TwoClipsSumAndTheLongerGoesOnAlone) {
  eng::Mixer m;
  const eng::SoundClip a = Constant(0.2f, 10), b = Constant(-0.5f, 20);
  m.Play(a, 1.0f);
  m.Play(b, 0.5f);
  const std::vector<float> out = Render(m, 30);
  EXPECT_FLOAT_EQ(out[2 * 5], 0.2f - 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 15], -0.25f);
  EXPECT_EQ(out[2 * 25], 0.0f);
}

TEST(Mixer, ThirtyTwoLoudClipsAtOnceStayUnderFullScaleWithoutCorners) {
  constexpr float kHz = 220.0f;
  const eng::SoundClip tone = Sine(kHz, 1.0f, kRate);
  eng::Mixer m;
  for (int i = 0; i < 32; ++i) m.Play(tone, 1.0f);
  const std::vector<float> out = Render(m, kRate);
  EXPECT_LT(Peak(out), 1.0f);
  EXPECT_GT(Peak(out), 0.7f) << "limited, not silenced";
  // Once the gain has caught up (a few milliseconds), the wave bends no more sharply than
  // a clean full-scale tone would, give or take; the same pile-up through a hard clamp
  // has corners hundreds of times sharper.
  const float clean = std::pow(kTau * kHz / kRate, 2.0f);
  const std::size_t settled = kRate / 50;
  EXPECT_LT(Bend(out, 0, settled), 4.0f * clean);
  std::vector<float> clamped(out.size());
  for (std::size_t i = 0; i < clamped.size(); ++i)
    clamped[i] = std::clamp(24.0f * tone.samples[i / 2], -1.0f, 1.0f);  // the voice cap's 24
  EXPECT_GT(Bend(clamped, 0, settled), 100.0f * clean);
}

TEST(Mixer, QuietMixesPassTheLimiterUntouched) {
  const eng::SoundClip tone = Sine(440.0f, 0.6f, 4800);
  eng::Mixer m;
  m.Play(tone, 1.0f);
  const std::vector<float> out = Render(m, 4800);
  for (std::size_t i = 0; i < 4800; i += 37) ASSERT_FLOAT_EQ(out[2 * i], tone.samples[i]) << "frame " << i;
}

TEST(Mixer, MutedRendersSilenceAndTheSoundGoesOnUnderneath) {
  const eng::SoundClip clip = Constant(0.4f, kRate);
  eng::Mixer m;
  m.Play(clip, 1.0f);
  m.SetMuted(true);
  Render(m, kRate / 50);  // the glide down
  EXPECT_EQ(Peak(Render(m, 1000)), 0.0f);
  m.SetMuted(false);
  Render(m, kRate / 50);
  const std::vector<float> after = Render(m, 10);
  EXPECT_FLOAT_EQ(after[0], 0.4f) << "the clip kept playing while muted";
}

TEST(Mixer, AFullMixerDropsItsQuietestVoiceForALouderSoundOnly) {
  const eng::SoundClip clip = Constant(0.01f, kRate);
  eng::Mixer m;
  for (int i = 0; i < eng::Mixer::kMaxVoices - 1; ++i) m.Play(clip, 0.5f);
  m.Play(clip, 0.3f);
  ASSERT_EQ(m.activeVoices(), eng::Mixer::kMaxVoices);
  const float full = 0.01f * (0.5f * (eng::Mixer::kMaxVoices - 1) + 0.3f);
  EXPECT_NEAR(Render(m, 1)[0], full, 1e-6f);

  m.Play(clip, 0.2f);  // quieter than every voice: not heard
  EXPECT_NEAR(Render(m, 1)[0], full, 1e-6f);
  m.Play(clip, 1.0f);  // takes the 0.3 voice's place
  EXPECT_EQ(m.activeVoices(), eng::Mixer::kMaxVoices);
  EXPECT_NEAR(Render(m, 1)[0], full - 0.01f * 0.3f + 0.01f, 1e-6f);
}

TEST(Mixer, MusicLoopsWithoutASeamAndChangesByCrossFade) {
  constexpr int kLoop = 997;  // not a multiple of any render size
  eng::SoundClip loop;
  loop.loops = true;
  for (int i = 0; i < kLoop; ++i) loop.samples.push_back(0.5f * std::sin(kTau * 3.0f * i / kLoop));
  eng::Mixer m;
  m.PlayMusic(&loop);
  const int fade = static_cast<int>(eng::Mixer::kMusicFadeSeconds * kRate) + 1;
  const std::vector<float> out = Render(m, fade + 3 * kLoop);
  for (int i = fade; i < fade + 3 * kLoop; ++i) ASSERT_FLOAT_EQ(out[2 * i], loop.samples[i % kLoop]) << "frame " << i;

  // Asked again, the loop goes on where it was.
  m.PlayMusic(&loop);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], loop.samples[(fade + 3 * kLoop) % kLoop]);

  // Changed: the old loop fades out under the new one; halfway both are heard.
  const eng::SoundClip other = Constant(-0.3f, 10, true);
  m.PlayMusic(&other);
  EXPECT_EQ(m.music(), &other);
  const std::vector<float> change = Render(m, fade);
  const int half = fade / 2, at = (fade + 3 * kLoop + 1 + half) % kLoop;
  EXPECT_NEAR(change[2 * half], 0.5f * loop.samples[at] + 0.5f * -0.3f, 0.01f);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], -0.3f);

  m.StopMusic();
  Render(m, fade);
  EXPECT_EQ(Peak(Render(m, 100)), 0.0f);
}

TEST(Mixer, RendersSixteenBitFramesAsTheFloatMixScaled) {
  const eng::SoundClip clip = Constant(0.5f, 1000);
  eng::Mixer m;
  m.Play(clip, 1.0f, -1.0f);
  std::vector<std::int16_t> out(2000);
  m.Render(out.data(), 1000);  // crosses the float slices
  EXPECT_EQ(out[0], 16384);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2 * 999], 16384);
}
