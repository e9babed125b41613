#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "bench/nav/NavArena.h"
#include "bench/physics/PhysicsBenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavWorld.h"

namespace {

using namespace eng;
using namespace physics_bench;

constexpr float kStep = 0.02f;
constexpr float kFloor = 30.0f;  // the navigation bench's arena floor

// The run scene in the navigation bench's arena, with navigation on top: a 30 x 30 floor
// walled in, with eight props, each wall and prop a static box that is also cut out of the
// navmesh; the floor is walkable, every runner has an agent.
// The player's runner is stepped directly along a turning stick direction; each rival runs
// to a part or a base and picks another on arrival or after 3 s, as the rivals' cycle does.
// The agents write the kinematic runners' transforms, which the next physics step follows.
struct NavRun {
  RunScene scene;
  NavAgent* player = nullptr;
  struct Rival {
    NavAgent* agent;
    float timer;
    std::size_t next;
  };
  std::vector<Rival> rivals;
  float angle = 0.0f;

  explicit NavRun(Scene& s) : scene(BuildRunScene(s)) {
    PlaceRunnersAndCars(scene, 0.0f);  // spreads the runners out before their agents look for the mesh
    scene.runners.front()->transform().SetPosition({0.0f, 0.0f, -2.0f});
    SceneObject& floor = *s.FindObject("floor");
    floor.GetComponent<BoxCollider>()->SetSize({kFloor, 1, kFloor});
    floor.AddComponent<NavWalkable>().SetSize({kFloor, 1, kFloor});
    for (const navbench::ArenaBox& b : navbench::kArenaObstacles) {
      SceneObject& o = MakeObject(s, "obstacle", b.centre);
      o.transform().SetLocalEulerAngles({0.0f, b.yaw, 0.0f});
      o.AddComponent<BoxCollider>().SetSize(b.size);
      o.AddComponent<NavObstacle>().SetSize(b.size);
    }
    // The first part would lie inside the middle barrier: beside it instead.
    scene.parts.front()->transform().SetPosition({3.0f, 0.3f, 1.5f});
    for (std::size_t i = 0; i < scene.runners.size(); ++i) {
      NavAgent& a = scene.runners[i]->AddComponent<NavAgent>();
      a.SetRadius(0.4f);
      a.SetSpeed(i == 0 ? 5.0f : 4.0f);
      if (i == 0)
        player = &a;
      else
        rivals.push_back({&a, 0.0f, i * 5});
    }
  }

  // The game code's share of a frame (OnFrame, before the agents' stage).
  void Drive(float t, float dt) {
    PlaceRunnersAndCars(scene, t, /*moveRunners=*/false);
    angle += dt * 0.7f;
    const Vec3 stick(std::cos(angle), 0.0f, std::sin(angle * 1.3f));
    player->Move(glm::normalize(stick) * (5.0f * dt));
    for (Rival& r : rivals) {
      r.timer -= dt;
      if (r.timer > 0.0f && !r.agent->arrived()) continue;
      const std::size_t n = scene.parts.size() + scene.triggers.size();
      const std::size_t k = r.next % n;
      r.next += 3;
      SceneObject* goal = k < scene.parts.size() ? scene.parts[k].Get() : scene.triggers[k - scene.parts.size()].Get();
      if (goal) r.agent->SetDestination(goal->transform().position());
      r.timer = 3.0f;
    }
  }
};

// One frame at the fixed step: game code drives the runners and cars, then the engine frame
// runs one physics step (with trigger and contact callbacks) and the agents' stage. Also
// counts the heap allocations a steady frame makes.
void BM_RunFramePhysicsAndNavigation(benchmark::State& state) {
  Engine engine;
  engine.log().SetEcho(false);
  engine.time().fixedDeltaTime = kStep;
  NavRun run(engine.scene());
  NavWorld& nav = engine.scene().Module<NavWorld>();
  if (!nav.Refresh()) throw std::runtime_error("the run scene did not bake: " + nav.lastBake().error);
  float t = 0.0f;
  for (int i = 0; i < 150; ++i) {  // parts settle, paths are planned, everyone under way
    run.Drive(t += kStep, kStep);
    engine.Frame(kStep);
  }
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t a0 = bench::HeapAllocations();
    run.Drive(t += kStep, kStep);
    engine.Frame(kStep);
    allocations += bench::HeapAllocations() - a0;
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  if (nav.bakeCount() != 1) throw std::runtime_error("the navmesh was rebaked during the frames");
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["triggers"] = static_cast<double>(run.scene.TriggerCount());
  state.counters["contacts"] = static_cast<double>(run.scene.ContactCount());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(us.size());
}
BENCHMARK(BM_RunFramePhysicsAndNavigation)->Unit(benchmark::kMicrosecond);

}  // namespace
