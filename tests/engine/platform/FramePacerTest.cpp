#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace {
using eng::FramePacer;

TEST(FramePacer, RatesMapToPeriodsWithSixtyAsTheDefault) {
  EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(-1), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(0), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(30), 1.0 / 30.0);
  EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(1000000), 1.0 / 1000.0);
}

// A clock driven by hand: each case says when the loop woke (after the deadline it
// was given), and what deadline and frame time should follow.
TEST(FramePacer, DeadlinesStayOnAnAbsoluteGridUntilAFrameIsVeryLate) {
  constexpr double p = 0.01;
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.NextDeadline(5.0, p), 5.0) << "the first frame starts at once";
  EXPECT_DOUBLE_EQ(pacer.StartFrame(5.0, p), p) << "and reports one period";
  const struct {
    double wake;          // when the loop actually started the frame
    double nextDeadline;  // the deadline asked for afterwards
    double dt;
  } steps[] = {
      {5.0105, 5.02, 0.0105},  // overslept half a millisecond: the next one is not pushed back
      {5.0201, 5.03, 0.0096}, {5.0300, 5.04, 0.0099},
      {5.0650, 5.075, 0.035},  // more than a period late: a fresh grid from now, no rush
      {5.0750, 5.085, 0.010},
  };
  double now = 5.0;
  for (const auto& s : steps) {
    EXPECT_GE(s.wake, pacer.NextDeadline(now, p) - 1e-9);
    now = s.wake;
    EXPECT_NEAR(pacer.StartFrame(now, p), s.dt, 1e-9) << "woke at " << s.wake;
    EXPECT_NEAR(pacer.NextDeadline(now, p), s.nextDeadline, 1e-9) << "woke at " << s.wake;
  }
  pacer.Reset();
  EXPECT_DOUBLE_EQ(pacer.NextDeadline(9.0, p), 9.0);
}

}  // namespace
