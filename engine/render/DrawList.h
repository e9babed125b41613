#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {

// One mesh renderer's draw for this frame.
struct DrawItem {
  Mat4 world;
  Color color;
  float emission;
  int mesh;          // MeshCache slot
  unsigned texture;  // 0: none
  float depth;       // along the camera's forward axis
  Vec3 centre;       // world bounding sphere and box
  float radius;
  Vec3 extent;  // half size of the world box
  bool visible;
  bool casts;
  bool transparent;
};

// Instances of one mesh (and texture) drawn by one call: `count` from instance `first`.
struct InstanceRun {
  int mesh;
  unsigned texture;
  int first;
  int count;
};

// The frame's draws sorted into instance runs, and the instance data the runs point into
// (shaders::kInstanceFloats per instance). GL-free; storage is kept from frame to frame.
class DrawList {
 public:
  void Clear() { items_.clear(); }
  void Add(const DrawItem& item) { items_.push_back(item); }
  std::vector<DrawItem>& items() { return items_; }

  // Sorts the items into the opaque, transparent and shadow caster runs and writes their
  // instances. Opaque runs group by texture and mesh and go nearest first, so the depth
  // test spares far pixels their shading; transparent ones go farthest first.
  void Build();

  const std::vector<InstanceRun>& opaque() const { return opaque_; }
  const std::vector<InstanceRun>& transparent() const { return transparent_; }
  const std::vector<InstanceRun>& casters() const { return casters_; }
  const std::vector<float>& instances() const { return instances_; }

 private:
  void BuildRuns(std::vector<InstanceRun>& out, bool (*want)(const DrawItem&), bool farFirst, bool textureMatters);

  std::vector<DrawItem> items_;
  std::vector<int> order_;
  std::vector<InstanceRun> opaque_, transparent_, casters_;
  std::vector<float> instances_;
};

}  // namespace eng
