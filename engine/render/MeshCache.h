#pragma once
#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MeshShape.h"

namespace eng {

// A primitive's mesh on the GPU, with the local bounds culling and shadow fitting use.
struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  Vec3 centre{0.0f};
  Vec3 half{0.0f};  // of the bounding box
  float radius = 0.0f;
};

// The meshes of the current GL context by shape, built on first use and kept while the
// context lives: every renderer of one shape draws from the same buffers. A mesh's vertex
// array also enables the per-instance attributes (2 to 6) that the mesh programs read, so
// a draw only points them at its run of the instance buffer.
class MeshCache {
 public:
  // The slot of the shape's mesh, built now if the shape is new.
  int SlotFor(const ShapeDesc& desc);
  const GpuMesh& operator[](int slot) const { return meshes_[static_cast<std::size_t>(slot)]; }

  // Deletes the meshes; their context must be current.
  void Release();
  // Drops them without touching GL: their context is gone.
  void Forget();

 private:
  std::vector<GpuMesh> meshes_;
  std::map<ShapeKey, int> slots_;
};

}  // namespace eng
