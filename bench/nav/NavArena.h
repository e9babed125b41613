#pragma once
// A collection-run arena for navigation benchmarks: a 30 x 30 floor walled in, eight props,
// a player runner stepped directly and rival runners that keep picking new destinations.
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavWorld.h"

namespace navbench {
using namespace eng;

struct ArenaBox {
  Vec3 centre, size;
  float yaw;
};

// Four walls and eight props: crates, a long barrier, turned blocks, a low kerb.
inline constexpr std::array<ArenaBox, 12> kArenaObstacles{{
    {{0.0f, 0.75f, 15.25f}, {31.0f, 1.5f, 0.5f}, 0.0f},
    {{0.0f, 0.75f, -15.25f}, {31.0f, 1.5f, 0.5f}, 0.0f},
    {{15.25f, 0.75f, 0.0f}, {0.5f, 1.5f, 31.0f}, 0.0f},
    {{-15.25f, 0.75f, 0.0f}, {0.5f, 1.5f, 31.0f}, 0.0f},
    {{-6.0f, 0.5f, -6.0f}, {2.0f, 1.0f, 2.0f}, 0.0f},
    {{6.0f, 0.5f, -6.0f}, {2.0f, 1.0f, 2.0f}, 30.0f},
    {{-6.0f, 0.5f, 6.0f}, {2.0f, 1.0f, 2.0f}, 45.0f},
    {{6.0f, 0.5f, 6.0f}, {2.0f, 1.0f, 2.0f}, 0.0f},
    {{0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 1.0f}, 0.0f},
    {{-10.0f, 0.75f, 0.0f}, {1.0f, 1.5f, 5.0f}, 20.0f},
    {{10.0f, 0.75f, 0.0f}, {1.0f, 1.5f, 5.0f}, -20.0f},
    {{0.0f, 0.15f, -11.0f}, {6.0f, 0.3f, 1.0f}, 0.0f},
}};

inline void BuildArenaFloorAndObstacles(Scene& scene) {
  SceneObject& floor = scene.CreateObject("floor");
  floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
  floor.AddComponent<NavWalkable>().SetSize({30.0f, 0.2f, 30.0f});
  for (const ArenaBox& b : kArenaObstacles) {
    SceneObject& o = scene.CreateObject("obstacle");
    o.transform().SetPosition(b.centre);
    o.transform().SetLocalEulerAngles({0.0f, b.yaw, 0.0f});
    o.AddComponent<NavObstacle>().SetSize(b.size);
  }
}

// Destinations the rivals run to: where parts lie and where the bases stand.
inline constexpr std::array<Vec3, 10> kArenaGoals{{
    {-12.0f, 0.0f, -12.0f},
    {12.0f, 0.0f, -12.0f},
    {-12.0f, 0.0f, 12.0f},
    {12.0f, 0.0f, 12.0f},
    {0.0f, 0.0f, 4.0f},
    {0.0f, 0.0f, -4.0f},
    {-8.0f, 0.0f, 2.0f},
    {8.0f, 0.0f, -2.0f},
    {3.0f, 0.0f, 11.0f},
    {-3.0f, 0.0f, -13.0f},
}};

// Drives the runners the way the game does: the player steps along a slowly turning stick
// direction every frame; each rival runs to a goal and picks another on arrival or after 3 s.
class ArenaRunners {
 public:
  ArenaRunners(Scene& scene, int rivals) {
    SceneObject& p = scene.CreateObject("player");
    p.transform().SetPosition({0.0f, 0.0f, -8.0f});
    player_ = &p.AddComponent<NavAgent>();
    player_->SetSpeed(5.0f);
    for (int i = 0; i < rivals; ++i) {
      SceneObject& o = scene.CreateObject("rival");
      o.transform().SetPosition({-10.0f + 5.0f * static_cast<float>(i), 0.0f, 10.0f});
      NavAgent& a = o.AddComponent<NavAgent>();
      a.SetSpeed(4.0f);
      rivals_.push_back({&a, 0.0f, static_cast<std::size_t>(i * 3)});
    }
  }

  NavAgent& player() { return *player_; }
  const std::vector<NavAgent*> rivalAgents() const {
    std::vector<NavAgent*> out;
    for (const Rival& r : rivals_) out.push_back(r.agent);
    return out;
  }

  // The game code's share of a frame: called before the agents' stage.
  void Drive(float dt) {
    angle_ += dt * 0.7f;
    const Vec3 stick(std::cos(angle_), 0.0f, std::sin(angle_ * 1.3f));
    player_->Move(glm::normalize(stick) * (5.0f * dt));
    for (Rival& r : rivals_) {
      r.timer -= dt;
      if (r.timer > 0.0f && !r.agent->arrived()) continue;
      r.agent->SetDestination(kArenaGoals[r.next % kArenaGoals.size()]);
      r.next += 7;  // coprime with the goal count: every goal comes round
      r.timer = 3.0f;
    }
  }

 private:
  struct Rival {
    NavAgent* agent;
    float timer;
    std::size_t next;
  };
  NavAgent* player_ = nullptr;
  std::vector<Rival> rivals_;
  float angle_ = 0.0f;
};

}  // namespace navbench
