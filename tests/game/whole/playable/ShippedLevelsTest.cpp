#include <gtest/gtest.h>

#include "tests/common/PlayToEnd.h"

using namespace brokencopy;

// The yardstick for every broken copy: the shipped tutorial and a full level play to their end
// through the bot, with no error logged.
TEST(ShippedLevelsTest, TheTutorialAndLevelTwoPlayToTheirEndWithoutAnError) {
  for (const int level : {1, 2}) {
    const Played played = PlayToEnd(SR_SOURCE_ASSETS, level);
    EXPECT_TRUE(played.ended) << "level " << level << " still in " << played.phase << " after " << played.frames
                              << " frames " << played.loadError;
    EXPECT_EQ(played.errorsLogged, 0) << played.firstError;
  }
}

// A copy the checks cannot tell from the shipped one is judged by playing it.
TEST(ShippedLevelsTest, AnUntouchedCopyIsAcceptedAndPlayed) {
  const BrokenCopy copy = BrokenCopy::OfShippedAssets();
  ExpectRefusedOrPlaysToEnd(copy, "scenes/level02.json", 2);
}
