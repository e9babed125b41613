#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"

namespace eng {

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
  // Corners of the shortest path over the mesh, both ends snapped onto it (the end to the
  // nearest reachable point when the path is Partial). Failed leaves `corners` empty.
  NavPathStatus FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
  // The mesh surface as triangles (three points each), for debug drawing and checks.
  void GetTriangles(std::vector<Vec3>& out);

  // Called by the components.
  void MarkDirty() { dirty_ = true; }
  void AddSource(NavSource& source);
  void RemoveSource(NavSource& source);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  void MoveAgent(NavAgent& agent, const Vec3& displacement);
  bool SetAgentDestination(NavAgent& agent, const Vec3& point);
  void ResetAgentPath(NavAgent& agent);
  bool WarpAgent(NavAgent& agent, const Vec3& point);
  // Snaps a point onto the mesh for an agent that is not on it (disabled): false without a mesh.
  bool NearestForAgent(const NavAgent& agent, const Vec3& point, Vec3& out);

 private:
  struct Impl;
  struct SourceEntry {
    Ref<NavSource> source;
    std::uint64_t signature = 0;  // pose and size at the last bake
  };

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

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  std::vector<SourceEntry> sources_;
  std::vector<Ref<NavAgent>> agents_;
  NavBakeReport report_;
  int bakeCount_ = 0;
  bool dirty_ = true;
};

// SamplePosition in the active scene.
bool SamplePosition(const Vec3& point, float maxDistance, NavHit& out);

}  // namespace eng
