#include <gtest/gtest.h>

#include "game/autoplay/StickSpace.h"

using namespace eng;
using namespace game;

// Stick up runs away from the camera: with the camera turned right (yaw 90) that is +x,
// turned round (180) it is -z.
TEST(StickSpaceTest, StickAndWorldDirectionsForCameraYaws) {
  struct Case {
    float yaw;
    Vec2 stick;
    Vec3 world;
  };
  const Case cases[] = {
      {0, {0, 1}, {0, 0, 1}},    {0, {1, 0}, {1, 0, 0}},    {0, {-0.6f, -0.8f}, {-0.6f, 0, -0.8f}},
      {90, {0, 1}, {1, 0, 0}},   {90, {1, 0}, {0, 0, -1}},  {90, {0, -0.5f}, {-0.5f, 0, 0}},
      {180, {0, 1}, {0, 0, -1}}, {180, {1, 0}, {-1, 0, 0}}, {180, {0.6f, 0.8f}, {-0.6f, 0, -0.8f}},
      {-90, {0, 1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 w = StickToWorld(c.stick, c.yaw);
    const Vec2 s = WorldToStick(c.world, c.yaw);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], c.world[i], 1e-5f) << "yaw " << c.yaw << " axis " << i;
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(s[i], c.stick[i], 1e-5f) << "yaw " << c.yaw << " axis " << i;
  }
  // The height of a world direction plays no part: the stick is flat.
  const Vec2 flat = WorldToStick({0, 5, 1}, 0);
  EXPECT_NEAR(flat.x, 0, 1e-6f);
  EXPECT_NEAR(flat.y, 1, 1e-6f);
}
