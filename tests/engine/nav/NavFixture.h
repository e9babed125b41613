#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavWorld.h"

namespace navtest {
using namespace eng;

// A 20 x 20 floor with its top at y = 0, and helpers for boxes and agents on it.
class NavFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().SetEcho(false); }

  SceneObject& Floor(const Vec3& centre = {0.0f, -0.1f, 0.0f}, const Vec3& size = {20.0f, 0.2f, 20.0f}) {
    SceneObject& o = engine.scene().CreateObject("floor");
    o.transform().SetPosition(centre);
    o.AddComponent<NavWalkable>().SetSize(size);
    return o;
  }
  SceneObject& Box(const Vec3& centre, const Vec3& size, const std::string& name = "box") {
    SceneObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(centre);
    o.AddComponent<NavObstacle>().SetSize(size);
    return o;
  }
  NavAgent& Agent(const Vec3& at, const std::string& name = "agent") {
    SceneObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NavAgent>();
  }
  NavWorld& world() { return engine.scene().Module<NavWorld>(); }
  void Run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  // Runs until the agent arrives (or the frame budget is spent); returns the frames used.
  int RunUntilArrived(NavAgent& a, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.Frame(1.0f / 60.0f);
      if (a.arrived()) return i + 1;
    }
    return maxFrames;
  }

  Engine engine;
};

// Horizontal distance from p to the rectangle |x - cx| <= hx, |z - cz| <= hz (0 inside).
inline float DistanceToRect(const Vec3& p, float cx, float cz, float hx, float hz) {
  const float dx = std::max(std::abs(p.x - cx) - hx, 0.0f), dz = std::max(std::abs(p.z - cz) - hz, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace navtest
