/*
 * Tests sound making from the bottom up: the sine and noise sources, then voices mixed into a
 * sample buffer, then text patterns read into notes and rendered as a loop. Pitch is judged by
 * counting zero crossings and loudness by root mean square, so no stored reference audio is
 * needed. The sequencer tests swap the real voices for a simple ramp, which lets every sample of
 * the mix be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/sound/Sequencer.h"
#include "game/sound/Synth.h"

using namespace game::synth;

namespace {

// Upward zero crossings per second: the pitch of a plain tone.
float CrossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to) {
  // Only the step from below zero to zero or above counts, which happens once per cycle in a plain
  // wave.
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
  // Scales the count to a full second: 10 crossings in a twentieth of a second give 200.
  return crossings * static_cast<float>(kRate) / static_cast<float>(to - from);
}

float Rms(const std::vector<float>& s) {
  double power = 0;
  for (float v : s) power += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(power / s.size()));
}

}  // namespace

TEST(Synth, TheFastSineFollowsTheTrueOne) {
  // Runs from four turns below zero to four above in hundredths, so negative phases and wrapping
  // past whole turns are covered.
  for (int i = -400; i <= 400; ++i) {
    const float phase = i / 100.0f;
    ASSERT_NEAR(SineOfPhase(phase), std::sin(2.0f * std::numbers::pi_v<float> * phase), 0.0011f) << phase;
  }
}

TEST(Synth, NoiseRepeatsForASeedAndDiffersAcrossSeeds) {
  Noise a(7), b(7), c(8);
  bool differs = false;
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float x = a.Next();
    ASSERT_EQ(x, b.Next());
    ASSERT_GE(x, -1.0f);
    ASSERT_LE(x, 1.0f);
    // Once a difference is found the short circuit stops drawing from c, which no longer matters.
    differs = differs || x != c.Next();
    sum += x;
  }
  EXPECT_TRUE(differs);
  // For values spread evenly over -1 to 1, the mean of 10000 draws strays by about 0.006, so 0.03
  // leaves ample room.
  EXPECT_LT(std::abs(sum / 10000), 0.03);
}

TEST(Synth, EveryWaveSoundsAtItsPitchAndGlidesToTheEndPitch) {
  struct Case {
    Wave wave;
    float hz, endHz;
  };
  for (const Case& c : {Case{Wave::kSine, 440, 0}, Case{Wave::kTriangle, 220, 0}, Case{Wave::kSaw, 330, 0},
                        Case{Wave::kSquare, 1000, 0}, Case{Wave::kSine, 200, 800}, Case{Wave::kSaw, 900, 150}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.wave) << " " << c.hz << "->" << c.endHz);
    std::vector<float> s;
    Tone t;
    t.length = 1.0f;
    t.wave = c.wave;
    t.hz = c.hz;
    t.endHz = c.endHz;
    t.glide = 0.5f;  // then held, so the second half is at the end pitch
    t.shape = {0.001f, 0.0f, 0.001f};
    AddTone(s, t);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
    const float start = CrossingsPerSecond(s, 0, kRate / 20);
    const float end = CrossingsPerSecond(s, kRate / 2, kRate);
    const float expectedEnd = c.endHz > 0 ? c.endHz : c.hz;
    // In a half-second window one crossing more or less changes the result by 2, hence the fixed
    // part of the tolerance.
    EXPECT_NEAR(end, expectedEnd, expectedEnd * 0.01f + 2.0f);
    // The twentieth-second window makes one crossing worth 20, and the pitch has already begun to
    // glide within it, so this check is looser.
    EXPECT_NEAR(start, c.hz, c.hz * 0.15f + 20.0f) << "the glide starts from the first pitch";
  }
}

TEST(Synth, EveryVoiceStartsAndEndsAtExactlyZeroWhereverItIsPlaced) {
  std::vector<float> s(100, 0.0f);
  for (Wave wave : {Wave::kSine, Wave::kTriangle, Wave::kSaw, Wave::kSquare}) {
    Tone t;
    t.start = 0.01f;
    t.length = 0.05f;
    t.wave = wave;
    t.shape = {0.0f, 0.0f, 0.0f};  // asked for no attack or release at all
    t.cutoff = 3000.0f;
    AddTone(s, t);
  }
  Bell b;
  b.start = 0.01f;
  b.length = 0.05f;
  AddBell(s, b);
  Hiss h;
  h.start = 0.01f;
  h.length = 0.05f;
  h.pass = Pass::kHigh;
  h.shape = {0.0f, 0.0f, 0.0f};
  AddHiss(s, h);
  // Samples of a voice run from first to last inclusive, hence the minus one.
  const std::size_t first = SamplesFor(0.01f), last = first + SamplesFor(0.05f) - 1;
  ASSERT_EQ(s.size(), last + 1) << "the buffer grows to hold the voices";
  EXPECT_EQ(s[first], 0.0f);
  EXPECT_EQ(s[last], 0.0f);
  // Without this, a buffer of nothing but zeros would pass the two checks above.
  EXPECT_GT(Rms(s), 0.1f);
}

TEST(Synth, TheLowPassKeepsLowTonesAndTakesOutHighOnes) {
  struct Case {
    float hz, cutoff, lowest, highest;  // kept share of the level
  };
  // The middle case sits right at the cutoff, where about 0.71 of the level is expected, half the
  // power.
  for (const Case& c : {Case{200, 2000, 0.9f, 1.05f}, Case{2000, 2000, 0.6f, 0.8f}, Case{8000, 500, 0.0f, 0.05f}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz under " << c.cutoff);
    Tone t;
    t.length = 0.5f;
    t.hz = c.hz;
    std::vector<float> plain, filtered;
    AddTone(plain, t);
    // Only the cutoff differs between the two renders, so the ratio shows the filter's effect
    // alone.
    t.cutoff = c.cutoff;
    AddTone(filtered, t);
    const float kept = Rms(filtered) / Rms(plain);
    EXPECT_GE(kept, c.lowest);
    EXPECT_LE(kept, c.highest);
  }
}

TEST(Sequencer, PatternsReadNamesDegreesDrumsHoldsAndRests) {
  const std::vector<Chord> chords = {{48}, {45, true}};  // C major, then A minor
  struct Case {
    const char* pattern;
    int octave;
    std::vector<Note> notes;
    int steps;
  };
  // Notes read as step, length in steps, note number, velocity. In the third case octave 1 lifts
  // the chord root from 48 to 60, so 135 becomes 60, 64, 67 and 8 the root an octave up, 72.
  const Case cases[] = {
      {"C4 - . F#3 Bb2", 0, {{0, 2, 60, 1}, {3, 1, 54, 1}, {4, 1, 46, 1}}, 5},
      {"x . o -", 0, {{0, 1, 0, 1}, {2, 2, 0, 0.55f}}, 4},
      {"135 - 8", 1, {{0, 2, 60, 1}, {0, 2, 64, 1}, {0, 2, 67, 1}, {2, 1, 72, 1}}, 3},
      // The second bar takes the second chord: A minor's third is C.
      {". . . . . . . . . . . . . . . . 3 5", 0, {{16, 1, 48, 1}, {17, 1, 52, 1}}, 18},
      {"E5\n-  G5", 0, {{0, 2, 76, 1}, {2, 1, 79, 1}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Pattern p = ReadPattern(c.pattern, chords, c.octave);
    EXPECT_EQ(p.steps, c.steps);
    ASSERT_EQ(p.notes.size(), c.notes.size());
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(p.notes[i].step, c.notes[i].step) << i;
      EXPECT_EQ(p.notes[i].steps, c.notes[i].steps) << i;
      EXPECT_EQ(p.notes[i].note, c.notes[i].note) << i;
      EXPECT_EQ(p.notes[i].velocity, c.notes[i].velocity) << i;
    }
  }
}

TEST(Sequencer, ABadTokenIsNamedWithItsStep) {
  struct Case {
    const char* pattern;
    std::vector<Chord> chords;
    const char* names;
  };
  // Steps count from 0 and rests count as steps, so H4 after a note and a rest is step 2.
  for (const Case& c : {Case{"C4 . H4", {}, "step 2: 'H4'"}, Case{"C4 Cb", {}, "step 1: 'Cb'"},
                        Case{"1 5", {}, "no chords"}, Case{"x 16", {{48}}, "step 1: '16'"}}) {
    SCOPED_TRACE(c.pattern);
    try {
      ReadPattern(c.pattern, c.chords);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "read without complaint";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

namespace {
// A voice that is easy to recognise in the mix: a ramp as long as the note plus a tail of
// half a note, scaled by the velocity.
void Ramp(std::vector<float>& out, int samples, float, float velocity) {
  out.assign(static_cast<std::size_t>(samples + samples / 2), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = velocity * static_cast<float>(i + 1);
}
}  // namespace

TEST(Sequencer, TheLoopRepeatsShortPatternsAndWhatHangsOverTheEndComesInAtTheStart) {
  constexpr int kStep = 10;
  // The pattern is two steps and the loop four, so it has to play twice; 2.0 is the track's gain.
  const std::vector<Track> tracks = {{ReadPattern("x o"), Ramp, 2.0f}};
  const std::vector<float> loop = RenderLoop(4, kStep, tracks);  // x o x o
  ASSERT_EQ(loop.size(), 40u);
  // Each note's ramp runs 15 samples, so its last 5 overlap the next note's first 5.
  const auto expected = [&](int i) {
    float sum = 0;
    for (int note = 0; note < 4; ++note) {
      // Adding 40 keeps the remainder from going negative. For i = 2 and note 3, (2 - 30 + 40) %
      // 40 is 12, so the tail adds 2 * 0.55 * 13 = 14.3 to the 6 from note 0.
      const int into = (i - note * kStep + 40) % 40;  // the last note's tail lands on 0..4
      const float velocity = note % 2 == 0 ? 1.0f : 0.55f;
      if (into < 15) sum += 2.0f * velocity * static_cast<float>(into + 1);
    }
    return sum;
  };
  for (int i = 0; i < 40; ++i) EXPECT_FLOAT_EQ(loop[static_cast<std::size_t>(i)], expected(i)) << i;
}
