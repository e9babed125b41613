#include "game/autoplay/TrafficLookout.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/run/CarComponent.h"

namespace game {
namespace {
eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0.0f, v.z}; }

// What the car's trigger covers, as half extents along and across its heading.
eng::Vec2 HalfSize(const eng::SceneObject& car) {
  const eng::Vec3 scale = glm::abs(car.transform().lossyScale());
  if (const auto* box = car.GetComponent<eng::BoxCollider>()) {
    const eng::Vec3 half = box->size() * scale * 0.5f;
    return {half.z + std::abs(box->center().z * scale.z), half.x + std::abs(box->center().x * scale.x)};
  }
  if (const auto* sphere = car.GetComponent<eng::SphereCollider>()) {
    const float r = sphere->radius() * std::max(scale.x, scale.z);
    return {r, r};
  }
  return {2.0f, 1.0f};  // a small car, when the template gives no trigger to read
}
}  // namespace

void TrafficLookout::LookAround(eng::Engine& engine) {
  cars_.clear();
  eng::ForEachLive<CarComponent>(engine, [this](CarComponent& c) {
    const eng::Transform& t = c.transform();
    Car car;
    car.position = t.position();
    const eng::Vec3 heading = Flat(t.forward());
    car.heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : eng::kForward;
    car.speed = CarComponent::kDriveLength / CarComponent::kDriveTime;
    car.halfSize = HalfSize(c.object());
    cars_.push_back(car);
  });
}

bool TrafficLookout::Meets(const Car& car, const eng::Vec3& from, const eng::Vec3& velocity, float radius) const {
  const eng::Vec3 across(car.heading.z, 0.0f, -car.heading.x);
  const eng::Vec2 reach = car.halfSize + eng::Vec2(radius + kMargin);
  for (float t = 0.0f; t <= kHorizon + 1e-4f; t += kStep) {
    const eng::Vec3 d = Flat(from + velocity * t) - Flat(car.position + car.heading * (car.speed * t));
    if (std::abs(glm::dot(d, car.heading)) < reach.x && std::abs(glm::dot(d, across)) < reach.y) return true;
  }
  return false;
}

bool TrafficLookout::IsClear(const eng::Vec3& from, const eng::Vec3& velocity, float radius) const {
  for (const Car& car : cars_)
    if (Meets(car, from, velocity, radius)) return false;
  return true;
}

eng::Vec3 TrafficLookout::Choose(const eng::Vec3& from, const eng::Vec3& wanted, float speed, float radius) const {
  // The runner may be slower than its top speed (it is still picking up pace): the run
  // must be clear at both.
  const eng::Vec3 run = Flat(wanted) * speed;
  if (IsClear(from, run, radius) && IsClear(from, run * 0.5f, radius)) return wanted;
  if (IsClear(from, eng::Vec3(0.0f), radius)) return eng::Vec3(0.0f);

  // Standing here is not safe either: out of the lane of the nearest car that comes for us,
  // along z (cars cross along x), the other way if that side is blocked too.
  const Car* threat = nullptr;
  float nearest = 0.0f;
  for (const Car& car : cars_) {
    if (!Meets(car, from, eng::Vec3(0.0f), radius)) continue;
    const float d = glm::length(Flat(from - car.position));
    if (!threat || d < nearest) {
      threat = &car;
      nearest = d;
    }
  }
  const float side = threat && from.z > threat->position.z ? 1.0f : -1.0f;
  for (const float s : {side, -side}) {
    const eng::Vec3 away(0.0f, 0.0f, s);
    if (IsClear(from, away * speed, radius)) return away;
  }
  return {0.0f, 0.0f, side};
}

}  // namespace game
