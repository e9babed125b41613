/*
 * Checks how TrafficLookout judges a runner's way against moving cars. The table test hands it one
 * made-up car through See, asks Choose for a direction and puts that answer back through IsClear.
 * The scene test has LookAround collect the cars from an engine instead, then reads them from
 * cars().
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/physics/BoxCollider.h"
#include "game/autoplay/TrafficLookout.h"
#include "game/run/CarComponent.h"
#include "tests/common/GameEngine.h"

using namespace eng;
using namespace game;

namespace {
constexpr float kRunnerSpeed = 5.0f;
constexpr float kRunnerRadius = 0.5f;

// The half size is 2 along x, the line these cars drive on, and 1 across it. Speed is worked out
// from CarComponent's constants, so retuning the drive shifts the cases below.
TrafficLookout::Car CarAt(Vec3 position, Vec3 heading) {
  TrafficLookout::Car car;
  car.position = position;
  car.heading = heading;
  car.speed = CarComponent::kDriveLength / CarComponent::kDriveTime;
  car.halfSize = {2.0f, 1.0f};
  return car;
}
}  // namespace

// A car lane along x through z = 0; the runner decides whether to cross, wait or get out.
TEST(TrafficLookoutTest, RunsOnWaitsOrStepsOutOfTheLaneAlongZ) {
  struct Case {
    const char* name;
    Vec3 car, heading, runner, wanted, chosen;
  };
  // With the runner's radius added, the car blocks z within 1 + 0.5 = 1.5 of its centre line. A
  // runner leaving z -3 at speed 5 is inside that strip from 0.3 s to 0.9 s. From z 0.5 the way
  // out is 1 towards +z but 2 towards -z, so +z is expected.
  const Case cases[] = {
      {"no car near: cross", {-12, 0, 0}, {1, 0, 0}, {0, 0, -3}, {0, 0, 1}, {0, 0, 1}},
      {"a car about to pass: wait at the kerb", {-4, 0, 0}, {1, 0, 0}, {0, 0, -3}, {0, 0, 1}, {0, 0, 0}},
      {"the same from the other side", {4, 0, 0}, {-1, 0, 0}, {0, 0, 3}, {0, 0, -1}, {0, 0, 0}},
      {"a car gone by: cross behind it", {3, 0, 0}, {1, 0, 0}, {0, 0, -3}, {0, 0, 1}, {0, 0, 1}},
      {"running away from the lane", {-4, 0, 0}, {1, 0, 0}, {0, 0, -3}, {0, 0, -1}, {0, 0, -1}},
      {"standing in the lane: step back out of it", {-5, 0, 0}, {1, 0, 0}, {0, 0, 0.5f}, {1, 0, 0}, {0, 0, 1}},
      {"in the lane, car's side below", {-5, 0, 0.5f}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    TrafficLookout lookout;
    lookout.See(CarAt(c.car, c.heading));
    const Vec3 chosen = lookout.Choose(c.runner, c.wanted, kRunnerSpeed, kRunnerRadius);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(chosen[i], c.chosen[i], 1e-6f) << c.name << " axis " << i;
    // Whatever it chose keeps the runner clear of the car.
    EXPECT_TRUE(lookout.IsClear(c.runner, chosen * kRunnerSpeed, kRunnerRadius)) << c.name;
  }
}

TEST(TrafficLookoutTest, SeesEveryLiveCarHeadingWhereItFacesAndAsLargeAsItsTrigger) {
  test_support::GameEngine engine;
  engine.log().SetEcho(false);
  SceneObject& car = engine.scene().CreateObject("car");
  car.transform().SetPosition({-6, 0, 2});
  car.transform().SetRotation(Euler(0, 90, 0));  // facing +x
  car.AddComponent<CarComponent>();
  auto& trigger = car.AddComponent<BoxCollider>();
  trigger.SetSize({2, 1, 5});
  trigger.SetTrigger(true);
  SceneObject& parked = engine.scene().CreateObject("parked");
  parked.AddComponent<CarComponent>();
  parked.SetActive(false);

  TrafficLookout lookout;
  lookout.LookAround(engine);
  ASSERT_EQ(lookout.cars().size(), 1u) << "a hidden car is not on the road";
  const TrafficLookout::Car& seen = lookout.cars()[0];
  EXPECT_NEAR(seen.heading.x, 1.0f, 1e-5f);
  EXPECT_NEAR(seen.heading.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(seen.speed, 4.0f);
  // The turn by 90 lays the trigger's local z along x, so half its length of 5 comes first and
  // half its width of 2 second.
  EXPECT_NEAR(seen.halfSize.x, 2.5f, 1e-5f);
  EXPECT_NEAR(seen.halfSize.y, 1.0f, 1e-5f);
  EXPECT_FALSE(lookout.IsClear({0, 0, 2}, Vec3(0.0f), kRunnerRadius)) << "standing in its way";
  EXPECT_TRUE(lookout.IsClear({0, 0, 6}, Vec3(0.0f), kRunnerRadius)) << "beside the lane";
}
