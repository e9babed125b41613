#pragma once
// The collection run's physics load, as a reusable scene set-up: a player runner, five rival
// runners, fourteen robot parts lying on the field, two cars crossing it and eight trigger
// volumes (team bases and the like). Header-only so that other benchmark programs (a
// physics + navigation frame) can build the same scene and drive the runners their own way.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_bench {

inline constexpr int kPartLayer = 6;
inline constexpr int kBaseLayer = 8;
inline constexpr int kRunnerCount = 6;  // the player's and five rivals
inline constexpr int kPartCount = 14;
inline constexpr int kCarCount = 2;
inline constexpr int kTriggerCount = 8;
inline constexpr float kArenaHalf = 12.0f;

// Stands in for the runners' trigger and contact handlers: the events are delivered and
// looked at, as the game's handlers would.
class EventCounter final : public eng::Behaviour {
 public:
  std::string TypeName() const override { return "EventCounter"; }
  void OnTriggerEnter(eng::Collider& other) override { triggers += other.layer() >= 0 ? 1 : 0; }
  void OnContact(const eng::Contact& c) override { contacts += c.pointCount > 0 ? 1 : 0; }
  long triggers = 0;
  long contacts = 0;
};

struct RunScene {
  std::vector<eng::Ref<eng::SceneObject>> runners;  // [0] is the player's
  std::vector<eng::Ref<eng::SceneObject>> parts;
  std::vector<eng::Ref<eng::SceneObject>> cars;
  std::vector<eng::Ref<eng::SceneObject>> triggers;
  std::vector<eng::Ref<EventCounter>> counters;  // one per runner

  long TriggerCount() const {
    long n = 0;
    for (const auto& c : counters) n += c ? c->triggers : 0;
    return n;
  }
  long ContactCount() const {
    long n = 0;
    for (const auto& c : counters) n += c ? c->contacts : 0;
    return n;
  }
};

inline eng::SceneObject& MakeObject(eng::Scene& scene, const std::string& name, const eng::Vec3& at,
                                    eng::Transform* parent = nullptr) {
  eng::SceneObject& o = scene.CreateObject(name, parent);
  if (parent)
    o.transform().SetLocalPosition(at);
  else
    o.transform().SetPosition(at);
  return o;
}

// Builds the scene into a started scene. Runners are kinematic capsules (navigation moves
// their transforms); parts are dynamic boxes with a pickup trigger on layer 6; cars are
// kinematic with a bumper trigger child.
inline RunScene BuildRunScene(eng::Scene& scene) {
  using namespace eng;
  RunScene s;
  SceneObject& floor = MakeObject(scene, "floor", {0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({2 * kArenaHalf + 4, 1, 2 * kArenaHalf + 4});

  for (int i = 0; i < kRunnerCount; ++i) {
    SceneObject& r = MakeObject(scene, i == 0 ? "player" : "rival" + std::to_string(i), {0, 0, 0});
    auto& capsule = r.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    r.AddComponent<RigidBody>().SetKinematic(true);
    s.counters.emplace_back(r.AddComponent<EventCounter>());
    s.runners.emplace_back(r);
  }

  for (int i = 0; i < kPartCount; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kPartCount;
    const float radius = 3.0f + 1.5f * static_cast<float>(i % 4);
    SceneObject& p = MakeObject(scene, "part" + std::to_string(i), {radius * std::cos(a), 0.3f, radius * std::sin(a)});
    p.SetLayer(kPartLayer);
    p.AddComponent<BoxCollider>().SetSize({0.5f, 0.6f, 0.4f});
    auto& pickup = p.AddComponent<SphereCollider>();
    pickup.SetRadius(0.7f);
    pickup.SetTrigger(true);
    auto& body = p.AddComponent<RigidBody>();
    body.SetMass(2.0f);
    body.SetInterpolate(true);
    s.parts.emplace_back(p);
  }

  for (int i = 0; i < kCarCount; ++i) {
    SceneObject& car = MakeObject(scene, "car" + std::to_string(i), {0, 0, 0});
    car.AddComponent<RigidBody>().SetKinematic(true);
    SceneObject& bumper = MakeObject(scene, "bumper", {0, 0.6f, 0}, &car.transform());
    auto& box = bumper.AddComponent<BoxCollider>();
    box.SetSize({2.0f, 1.2f, 4.0f});
    box.SetTrigger(true);
    s.cars.emplace_back(car);
  }

  for (int i = 0; i < kTriggerCount; ++i) {
    const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kTriggerCount;
    SceneObject& t = MakeObject(scene, "base" + std::to_string(i), {10.0f * std::cos(a), 0.5f, 10.0f * std::sin(a)});
    t.SetLayer(kBaseLayer);
    auto& box = t.AddComponent<BoxCollider>();
    box.SetSize({2.5f, 1.0f, 2.5f});
    box.SetTrigger(true);
    s.triggers.emplace_back(t);
  }
  return s;
}

// Moves runners and cars to where they are at time t, as navigation and the car waves would:
// runners circle the arena on crossing loops (through parts, bases and each other), the cars
// drive straight across and come round again.
inline void PlaceRunnersAndCars(RunScene& s, float t, bool moveRunners = true) {
  using namespace eng;
  if (moveRunners) {
    for (std::size_t i = 0; i < s.runners.size(); ++i) {
      SceneObject* r = s.runners[i].Get();
      if (!r) continue;
      const float phase = 1.047f * static_cast<float>(i);
      const float radius = 4.0f + 1.2f * static_cast<float>(i);
      const float w = 4.0f / radius;  // 4 units per second
      const float a = phase + (i % 2 ? -w : w) * t;
      r->transform().SetPositionAndRotation({radius * std::cos(a), 0, radius * std::sin(a)},
                                            Euler(0, -a * 57.29578f, 0));
    }
  }
  for (std::size_t i = 0; i < s.cars.size(); ++i) {
    SceneObject* c = s.cars[i].Get();
    if (!c) continue;
    const float span = 2 * kArenaHalf + 8;
    const float along = std::fmod(8.0f * t + 0.5f * span * static_cast<float>(i), span) - 0.5f * span;
    const float lane = i == 0 ? -3.0f : 3.0f;
    c->transform().SetPosition(i == 0 ? Vec3(along, 0, lane) : Vec3(lane, 0, -along));
  }
}

}  // namespace physics_bench
