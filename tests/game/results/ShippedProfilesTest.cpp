/*
 * Checks the shipped asset files themselves, read from the source assets folder, so it fails when
 * content changes rather than code. One test parses the nickname list and measures each name. The
 * other loads the portraits, shrinks them in memory and compares every pair. The two share no
 * state and can run in either order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/data/TextResource.h"
#include "engine/render/Bitmap.h"
#include "game/core/ProfileController.h"

using namespace eng;

// What ships: enough distinct nicknames that fit a tag, and portraits told apart at a glance.
TEST(ShippedProfiles, NicknamesAreManyDistinctAndShortEnoughForATag) {
  const auto text = LoadTextResource(SR_SOURCE_ASSETS, game::ProfileController::kNicknameResource);
  ASSERT_TRUE(text);
  const auto names = game::ProfileController::ParseNicknames(*text);
  EXPECT_GE(std::set<std::string>(names.begin(), names.end()).size(), 60u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no name twice";
  for (const std::string& n : names) {
    EXPECT_LE(n.size(), 14u) << n << " overflows the name tag";
    EXPECT_TRUE(n.front() != ' ' && n.back() != ' ') << "'" << n << "'";
  }
}

TEST(ShippedProfiles, TwelvePortraitsDifferEvenShrunkToSixtyFourPixels) {
  constexpr int kSmall = 64;
  std::vector<std::vector<float>> thumbs;
  for (int i = 1; i <= 12; ++i) {
    const std::string path = std::string(SR_SOURCE_ASSETS) + "/pictures/portraits/portrait" + (i < 10 ? "0" : "") +
                             std::to_string(i) + ".png";
    Bitmap b;
    std::string error;
    ASSERT_TRUE(LoadBitmapFile(path, b, error)) << error;
    ASSERT_EQ(b.width, b.height) << path;
    // A side that is a multiple of 64 makes f exact, for example 512 / 64 = 8. At 100 pixels f
    // would be 1 and x / f would run past the 64 columns of a row.
    ASSERT_EQ(b.width % kSmall, 0) << path;
    // Box-filtered down to 64 px, RGB only.
    const int f = b.width / kSmall;
    std::vector<float> t(kSmall * kSmall * 3, 0.0f);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        for (int c = 0; c < 3; ++c)
          t[static_cast<std::size_t>(((y / f) * kSmall + x / f) * 3 + c)] +=
              b.rgba[static_cast<std::size_t>((y * b.width + x) * 4 + c)] / (255.0f * f * f);
    thumbs.push_back(std::move(t));
  }
  for (std::size_t a = 0; a < thumbs.size(); ++a)
    for (std::size_t b = a + 1; b < thumbs.size(); ++b) {
      float diff = 0.0f;
      for (std::size_t k = 0; k < thumbs[a].size(); ++k) diff += std::abs(thumbs[a][k] - thumbs[b][k]);
      // The mean difference per channel must exceed 0.05, about 13 steps out of 255.
      EXPECT_GT(diff / static_cast<float>(thumbs[a].size()), 0.05f)
          << "portraits " << a + 1 << " and " << b + 1 << " look alike";
    }
}
