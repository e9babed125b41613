#include <gtest/gtest.h>

#include <string>

#include "game/core/LevelLabel.h"

namespace {

// The player's count, not the scene: past the wrap, stored 16 plays scene 2 and reads 16.
TEST(LevelLabelTest, ShowsTheStoredLevelAndOneBeforeAnyIsStored) {
  struct Case {
    int stored;
    const char* shown;
  } const cases[] = {{0, "LEVEL 1"},   {1, "LEVEL 1"},   {2, "LEVEL 2"},
                     {15, "LEVEL 15"}, {16, "LEVEL 16"}, {123, "LEVEL 123"}};
  for (const Case& c : cases) EXPECT_EQ(game::LevelLabel::LabelFor("LEVEL ", c.stored), c.shown) << c.stored;
}

}  // namespace
