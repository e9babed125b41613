/*
 * Checks the clips made by the recipes in kSounds as plain sample data, without playing them:
 * level, length, quiet ends, smooth loop joins and repeatable output. All tests but the
 * misspelt-name one read the clips through AllMade, which makes them at its first call and then
 * hands out the same list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/sound/Recipes.h"

using namespace game;

namespace {

// A float, so that dividing a sample count by it keeps the fraction: half a second of samples
// gives 0.5, not 0.
constexpr float kRate = eng::SoundClip::kSampleRate;

struct Made {
  std::string name;
  eng::SoundClip clip;
};

// Every sound made once for the whole suite: the music is most of a second in a debug build.
const std::vector<Made>& AllMade() {
  static const std::vector<Made> made = [] {
    std::vector<Made> out;
    for (const SoundRecipe& recipe : kSounds) out.push_back({recipe.name, recipe.Make()});
    return out;
  }();
  return made;
}

}  // namespace

TEST(SoundRecipes, AMisspeltNameMakesNoSoundAndSaysWhereTheNamesAre) {
  // Caught by hand so that the message can be read. An exception of another type passes this catch
  // and fails the test.
  try {
    MakeSound("part_pikcup");
    FAIL() << "a misspelt name must not make a sound";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("'part_pikcup'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("game/sound/Recipes.h"), std::string::npos) << e.what();
  }
}

TEST(SoundRecipes, EveryClipIsFiniteInLevelAndLengthAndStartsAndEndsSilent) {
  for (const Made& made : AllMade()) {
    SCOPED_TRACE(made.name);
    const std::vector<float>& s = made.clip.samples;
    ASSERT_FALSE(s.empty());
    float peak = 0;
    double sum = 0, power = 0;
    for (float v : s) {
      // Tested before the sums, because std::max(peak, v) keeps peak when v is NaN and would hide
      // it.
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
      sum += v;
      power += static_cast<double>(v) * v;
    }
    const double seconds = s.size() / kRate;
    const double rms = std::sqrt(power / s.size());
    if (made.clip.loops) {
      EXPECT_GE(peak, 0.35f);
      EXPECT_LE(peak, 0.5f) << "music sits under the effects";
      EXPECT_GE(seconds, 8.0);
      EXPECT_LE(seconds, 16.0);
    } else {
      EXPECT_GE(peak, 0.7f);
      EXPECT_LE(peak, 0.9f) << "headroom for several at once";
      EXPECT_GE(seconds, 0.04);
      EXPECT_LE(seconds, 2.0);
    }
    EXPECT_GT(rms, 0.05) << "audible, not a click or a near-silence";
    EXPECT_LT(std::abs(sum / s.size()), 0.005) << "no offset from zero";
    EXPECT_LT(std::abs(s.front()), 0.01f) << "a click at the start";
    EXPECT_LT(std::abs(s.back()), 0.01f) << "a click at the end";
  }
}

TEST(SoundRecipes, MusicLoopsJoinAsSmoothlyAsTheyRun) {
  for (const Made& made : AllMade()) {
    if (!made.clip.loops) continue;
    SCOPED_TRACE(made.name);
    const std::vector<float>& s = made.clip.samples;
    const std::size_t n = s.size();
    // Across the join the wave keeps its value and its slope: the sample after the last is
    // close to where the last two point.
    const float jump = std::abs(s[0] - s[n - 1]);
    // With last samples 0.010 and 0.004 the line points to 2 * 0.004 - 0.010 = -0.002. A first
    // sample of -0.001 gives a bend of 0.001 and a jump of 0.005, and both pass.
    const float bend = std::abs(s[0] - (2.0f * s[n - 1] - s[n - 2]));
    EXPECT_LT(jump, 0.01f);
    EXPECT_LT(bend, 0.005f);
  }
}

TEST(SoundRecipes, EverySoundComesOutTheSameEachTime) {
  for (const Made& made : AllMade()) {
    SCOPED_TRACE(made.name);
    // Compared sample for sample with no tolerance, so a recipe that uses noise must produce the
    // same noise each time.
    EXPECT_EQ(MakeSound(made.name).samples, made.clip.samples);
  }
}
