#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {
class Engine;
}

namespace game {

// Watches the road for the bot's runner: where each car will be over the next second or
// so, and whether a run along some direction would meet one. Cars drive straight ahead at
// a constant speed and throw whatever they touch, so straight-line prediction is exact
// for them; the runner is assumed to hold its pace.
class TrafficLookout {
 public:
  static constexpr float kHorizon = 1.5f;  // seconds looked ahead
  static constexpr float kStep = 0.05f;
  static constexpr float kMargin = 0.6f;  // room kept beyond the car's and runner's sizes

  struct Car {
    eng::Vec3 position{0.0f};
    eng::Vec3 heading{0.0f, 0.0f, 1.0f};  // horizontal, unit
    float speed = 0.0f;
    eng::Vec2 halfSize{2.0f, 1.0f};  // along the heading, across it
  };

  void Clear() { cars_.clear(); }
  void See(const Car& car) { cars_.push_back(car); }
  // Every live car of the loaded scenes, sized by the trigger on its root.
  void LookAround(eng::Engine& engine);
  const std::vector<Car>& cars() const { return cars_; }

  // True when a runner of this radius leaving `from` at `velocity` meets no car within the horizon.
  bool IsClear(const eng::Vec3& from, const eng::Vec3& velocity, float radius) const;
  // The direction to run: `wanted` when it is clear, else standing still when that is,
  // else a step back along z out of the nearest threatening car's lane.
  eng::Vec3 Choose(const eng::Vec3& from, const eng::Vec3& wanted, float speed, float radius) const;

 private:
  bool Meets(const Car& car, const eng::Vec3& from, const eng::Vec3& velocity, float radius) const;

  std::vector<Car> cars_;
};

}  // namespace game
