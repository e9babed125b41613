#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FixedList.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"

namespace eng {

class Engine;

class NavSource;

struct NavHit {
  Vec3 position{0.0f};  // on the mesh
  float distance = 0.0f;
};

struct NavBakeReport {
  bool hasMesh = false;
  double milliseconds = 0.0;
  int polygons = 0;
  int walkables = 0;
  int obstacles = 0;
  int cellsX = 0, cellsZ = 0;
  std::string error;  // why there is no mesh
};

// The scene's navigation: the navmesh baked from its NavWalkable and NavObstacle boxes,
// and the crowd that moves its NavAgents. Reach it with scene.Module<NavWorld>().
// The mesh is baked when the scene starts, or on first use in a scene that was already
// running, and again before the next use whenever a box changes, appears or goes.
class NavWorld final : public SceneModule {
 public:
  explicit NavWorld(Scene& scene);
  ~NavWorld() override;

  void OnSceneStarted() override;
  void AgentStage(float dt) override;

  // Bakes now if the boxes changed since the last bake. True when there is a mesh.
  bool Refresh();
  bool hasMesh() const;
  const NavBakeReport& lastBake() const { return report_; }
  int bakeCount() const { return bakeCount_; }

  // The nearest mesh point within maxDistance of the point.
  bool SamplePosition(const Vec3& point, float maxDistance, NavHit& out);
  // The most corners FindPath gives.
  static constexpr int kMaxPathCorners = 256;
  // Room for the longest path inside it: planning into one in play never allocates.
  using Path = FixedList<Vec3, kMaxPathCorners>;
  // Corners of the shortest path over the mesh, both ends snapped onto it (the end to the
  // nearest reachable point when the path is Partial). Failed leaves `corners` empty.
  NavPathStatus FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
  NavPathStatus FindPath(const Vec3& from, const Vec3& to, Path& corners);
  // The mesh surface as triangles (three points each), for debug drawing and checks.
  void GetTriangles(std::vector<Vec3>& out);

  Scene& scene() const { return scene_; }

  // Called by the components.
  void MarkDirty() { dirty_ = true; }
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  // The agent's object went to this world's scene (kept across a load): it leaves its old
  // world's crowd and goes on here, heading for the same destination.
  void TakeAgent(NavAgent& agent);
  void MoveAgent(NavAgent& agent, const Vec3& displacement);
  bool SetAgentDestination(NavAgent& agent, const Vec3& point);
  void ResetAgentPath(NavAgent& agent);
  bool WarpAgent(NavAgent& agent, const Vec3& point);
  // Snaps a point onto the mesh for an agent that is not on it (disabled): false without a mesh.
  bool NearestForAgent(const NavAgent& agent, const Vec3& point, Vec3& out);

 private:
  struct Impl;

  // Both FindPaths: `corners` is a std::vector or a Path.
  template <class Corners>
  NavPathStatus Plan(const Vec3& from, const Vec3& to, Corners& corners);
  void Bake();
  bool SourcesMoved();
  bool EnsurePlaced(NavAgent& a);
  bool Place(NavAgent& a, const Vec3& point);
  bool AddToCrowd(NavAgent& a, const Vec3& point, std::uint32_t ref);
  void RemoveFromCrowd(NavAgent& a);
  void RequestTarget(NavAgent& a);
  void WriteTransform(NavAgent& a);
  void UpdatePathState(NavAgent& a);
  void GrowCrowd();
  float MaxAgentRadius();
  // f(agent) for each live agent of the scene that is in this world.
  template <class F>
  void ForEachAgent(F&& f);

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  NavBakeReport report_;
  int bakeCount_ = 0;
  bool dirty_ = true;
  // Made in a running scene: Module() calls OnSceneStarted straight away, from the first box's
  // or agent's OnEnable, and that call bakes nothing (the first use does).
  bool madeRunning_;
};

// SamplePosition in the active scene.
bool SamplePosition(Engine& engine, const Vec3& point, float maxDistance, NavHit& out);

}  // namespace eng
