#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/GlTexture.h"

namespace {

// A level down is the rounded 2x2 box average, an odd last row or column counted twice,
// down to one texel: what glGenerateMipmap would have made.
TEST(HalveRgba, EachTexelIsTheRoundedAverageOfTheTexelsItCovers) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<std::uint8_t> in, out;
  } cases[] = {
      {"2x2 to one", 2, 2, {0, 10, 255, 255, 4, 10, 255, 255, 8, 10, 0, 255, 13, 10, 0, 0}, {6, 10, 128, 191}},
      {"odd width: the last column twice", 3, 1, {0, 0, 0, 0, 100, 100, 100, 100, 40, 40, 40, 40}, {50, 50, 50, 50}},
      {"one column halves its rows", 1, 2, {20, 0, 0, 255, 40, 0, 0, 255}, {30, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(c.out.size(), 0xEE);
    eng::HalveRgba(c.width, c.height, c.in.data(), out.data());
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST(HalveRgba, AWideLevelKeepsItsRowsApart) {
  // 4x2 to 2x1: left and right halves averaged on their own.
  const std::vector<std::uint8_t> in = {
      10, 10, 10, 10, 30, 30, 30, 30, 200, 200, 200, 200, 100, 100, 100, 100,
      10, 10, 10, 10, 30, 30, 30, 30, 200, 200, 200, 200, 100, 100, 100, 100,
  };
  std::vector<std::uint8_t> out(8);
  eng::HalveRgba(4, 2, in.data(), out.data());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{20, 20, 20, 20, 150, 150, 150, 150}));
}

}  // namespace
