/*
 * Builds and uploads each distinct shape once and hands out its index in meshes_ as the slot.
 * slots_ maps a shape's key to that index; entries are only appended, so a slot holds until
 * Release or Forget empties both containers. A new shape and Release need the GL context current.
 */
#include "engine/render/MeshCache.h"

#include <epoxy/gl.h>

namespace eng {

int MeshCache::SlotFor(const ShapeDesc& desc) {
  const ShapeKey key = KeyOf(desc);
  auto it = slots_.find(key);
  if (it != slots_.end()) return it->second;
  const MeshData data = BuildMesh(desc);
  GpuMesh g;
  g.indexCount = static_cast<int>(data.indices.size());
  g.centre = (data.boundsMin + data.boundsMax) * 0.5f;
  g.half = (data.boundsMax - data.boundsMin) * 0.5f;
  // Half the box diagonal, so the sphere around the centre encloses the whole box: 2x2x1 gives
  // 1.5.
  g.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  // The vertex array records this binding, so it has to be made while g.vao is bound and not
  // undone before the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Attributes 2 to 6 advance once per instance. Their pointers are not set here and must be set
  // before an instanced draw.
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  meshes_.push_back(g);
  const int slot = static_cast<int>(meshes_.size()) - 1;
  slots_.emplace(key, slot);
  return slot;
}

void MeshCache::Release() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  Forget();
}

// Makes no GL calls, so it also works once the context is gone. Slots handed out earlier become
// invalid, and numbering restarts at 0.
void MeshCache::Forget() {
  meshes_.clear();
  slots_.clear();
}

}  // namespace eng
