#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Curve.h"

using namespace eng;

// Keys given out of order; the middle key has different slopes on each side, so the
// values on either side of it show which tangent each segment uses.
TEST(CurveTest, EvaluatesHermiteSegmentsWithEachKeysOwnTangentsAndClampsOutside) {
  const Curve curve({{2.0f, 4.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {3.0f, 1.0f, -2.0f, 5.0f}});
  struct Case {
    float t, expected;
  };
  // By hand: p(s) = h00·v0 + h10·dt·out0 + h01·v1 + h11·dt·in1 over s = (t − t0)/dt.
  const Case cases[] = {
      {-1.0f, 0.0f},                     // before the first key: its value
      {0.0f, 0.0f},   {0.5f, 0.90625f},  // s=.25: .140625·2·1 + .15625·4
      {1.0f, 2.25f},                     // s=.5: .125·2·1 + .5·4 + (−.125)·2·0
      {2.0f, 4.0f},                      // on a key: its value
      {2.5f, 2.625f},                    // s=.5: .5·4 + .125·(−1) + .5·1 + (−.125)·(−2)
      {3.0f, 1.0f},   {9.0f, 1.0f},      // after the last key: its value, not the slope's extrapolation
  };
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
  EXPECT_EQ(curve.keys().front().time, 0.0f);
  EXPECT_EQ(Curve().Evaluate(1.0f), 0.0f);                                   // no keys: 0
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);  // a broken time: the first key
}
