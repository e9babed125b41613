/*
 * Gives the physics tests an engine with a fixed step of 0.02 s, helpers that build objects with
 * colliders and bodies in the current scene, and a behaviour that records the events its object
 * hears. A test makes its objects, runs frames and then reads the world, the transforms or the
 * recorded lists. The engine is a member of the fixture, so each test starts with a fresh one, and
 * references from the helpers are good only while their objects live.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace eng;

// Hears every physics event its object gets and can act on it.
class Listener : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    // Recorded before the handler runs, so the list is complete even if the handler takes one of
    // the objects away.
    triggers.push_back(other.name());
    if (onTrigger) onTrigger(other);
  }
  void OnContact(const Contact& c) override {
    contacts.push_back(c);
    if (onContact) onContact(c);
  }
  std::vector<std::string> triggers;
  std::vector<Contact> contacts;
  std::function<void(Collider&)> onTrigger;
  std::function<void(const Contact&)> onContact;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, const char* why = "", float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << why;
  EXPECT_NEAR(a.y, b.y, tol) << why;
  EXPECT_NEAR(a.z, b.z, tol) << why;
}

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  void SetUp() override {
    engine.log().SetEcho(false);
    // Expected values are worked out with kStep, so the engine has to step by the same amount.
    engine.time().fixedDeltaTime = kStep;
  }

  // The position is local to the parent if there is one, and in world space otherwise.
  SceneObject& Make(const std::string& name, const Vec3& position = Vec3(0.0f), Transform* parent = nullptr) {
    SceneObject& o = engine.scene().CreateObject(name, parent);
    if (parent)
      o.transform().SetLocalPosition(position);
    else
      o.transform().SetPosition(position);
    return o;
  }
  SphereCollider& Sphere(SceneObject& o, float radius, bool trigger = false) {
    auto& c = o.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    c.SetTrigger(trigger);
    return c;
  }
  BoxCollider& Box(SceneObject& o, const Vec3& size, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    return c;
  }
  RigidBody& Body(SceneObject& o, bool kinematic = false, bool gravity = true) {
    auto& b = o.AddComponent<RigidBody>();
    b.SetKinematic(kinematic);
    b.SetUseGravity(gravity);
    return b;
  }
  // A static floor whose top is at y = 0.
  SceneObject& Floor() {
    SceneObject& f = Make("floor", {0, -0.5f, 0});
    // Reaches 20 to each side in x and z.
    Box(f, {40, 1, 40});
    return f;
  }
  void Frames(int n, float dt = kStep) {
    // With the default time each frame makes exactly one physics step, so n frames are n steps.
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Looked up on each call, so after a scene change it gives the new scene's world.
  PhysicsWorld& world() { return PhysicsWorld::Of(engine.scene()); }

  Engine engine;
};

}  // namespace physics_test
