/*
 * Pins down the rotation conventions of the math helpers: the order in which Euler combines its
 * axes, the up direction LookRotation settles on, and the arc Nlerp follows. Vectors are compared
 * by component within a tolerance. Rotations are compared by the absolute value of their dot
 * product, because q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace eng;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathTest, EulerAppliesZThenXThenY) {
  // Euler(20, 0, 0) looks 20 degrees down; Euler(-90, 0, 0) looks straight up.
  ExpectNear(Forward(Euler(20, 0, 0)), {0, -std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f))});
  ExpectNear(Forward(Euler(-90, 0, 0)), {0, 1, 0});
  ExpectNear(Forward(Euler(0, 90, 0)), {1, 0, 0});
  // z first: rolling then turning keeps forward where the yaw puts it.
  ExpectNear(Forward(Euler(0, 90, 45)), {1, 0, 0});
  const Quat q = Euler(10, 20, 30);
  // The rightmost factor acts first, so this rolls about z, then pitches about x, then yaws about
  // y.
  const Quat manual = glm::angleAxis(glm::radians(20.0f), kUp) * glm::angleAxis(glm::radians(10.0f), kRight) *
                      glm::angleAxis(glm::radians(30.0f), kForward);
  EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-6f);
}

TEST(MathTest, ToEulerInvertsEuler) {
  // At a pitch of -90 yaw and roll share an axis, so other angles can describe the same rotation.
  // That is why the rebuilt rotation is compared and not the angles.
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 170, -90}, {80, -120, 15}, {-90, 0, 0}, {0, 90, -180}};
  for (const Vec3& e : cases) {
    const Quat back = Euler(ToEuler(Euler(e)));
    EXPECT_NEAR(std::abs(glm::dot(back, Euler(e))), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(MathTest, LookRotationPointsForwardKeepsUpAndHandlesDegenerateCases) {
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, -1, 2}, {0, 1, 0}, {0, -1, 0}};
  for (const Vec3& d : dirs) {
    const Quat q = LookRotation(d);
    ExpectNear(Forward(q), glm::normalize(d));
    if (std::abs(d.y) < 0.99f * glm::length(d)) {
      EXPECT_GT(Up(q).y, 0.0f) << "up leans towards world up";
    }
    ExpectNear(Right(q), glm::normalize(glm::cross(Up(q), Forward(q))));
  }
  ExpectNear(Forward(LookRotation({0, 1, 0})), Forward(Euler(-90, 0, 0)));
  ExpectNear(Up(LookRotation({0, 1, 0})), Up(Euler(-90, 0, 0)));
  EXPECT_EQ(LookRotation({0, 0, 0}), kIdentity);
  // The tutorial pointer looks down at its target with world back as the up hint.
  const Quat down = LookRotation({0, -1, 0}, {0, 0, -1});
  ExpectNear(Forward(down), {0, -1, 0});
  ExpectNear(Up(down), {0, 0, -1});
}

TEST(MathTest, NlerpTakesTheShortArcAndClampsItsFactor) {
  // The short way is 20 degrees through 180, not 340 through 0.
  const Quat a = Euler(0, 170, 0), b = Euler(0, -170, 0);
  const Quat mid = Nlerp(a, b, 0.5f);
  EXPECT_NEAR(std::abs(ToEuler(mid).y), 180.0f, 0.01f);
  EXPECT_NEAR(std::abs(glm::dot(Nlerp(a, b, 7.0f), b)), 1.0f, 1e-6f);
}
