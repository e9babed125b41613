#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/math/Math.h"

namespace eng {

// The primitives every model in the game is built from. Each fills the box `size`
// centred on its origin; round things run along local y.
enum class MeshShape {
  Box,         // size: full extents
  RoundedBox,  // box whose edges are rounded by `bevel`
  Sphere,      // ellipsoid with diameters `size`
  Capsule,     // along y: total height size.y, diameter size.x (size.z may flatten it)
  Cylinder,    // along y, diameters size.x and size.z
  Cone,        // along y, base at -y; `top` is the top diameter as a fraction of the base
  Plane,       // in x/z facing +y, size.x by size.z
  Torus,       // ring in x/z: outer diameters size.x/size.z, tube thickness size.y
  Wedge,       // ramp rising towards +z: full bottom, full back face at +z
  Dome,        // upper half of an ellipsoid: flat base at -y, top at +y
};

std::vector<EnumName> MeshShapeNames();

// What a mesh is built from: a shape and its measures.
struct ShapeDesc {
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f};
  float bevel = 0.08f;  // RoundedBox: edge radius
  float top = 0.0f;     // Cone: top diameter / base diameter
  int segments = 0;     // round shapes: sides around; 0 picks a low-poly default
};

// Shapes that stay correct under non-uniform scale are built once at unit size and
// scaled per instance; the others (bevels, capsule caps, tori) are built at their size.
bool ScalesWithInstance(MeshShape shape);

// Cache key: equal keys give the same mesh.
using ShapeKey = std::array<std::int32_t, 7>;
ShapeKey KeyOf(const ShapeDesc& desc);

// Vertex: position then texture coordinate. Triangles face outward with the standard
// cross product: cross(b - a, c - a) points out of the solid.
struct MeshData {
  std::vector<float> vertices;  // x y z u v
  std::vector<std::uint16_t> indices;
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
  std::size_t vertexCount() const { return vertices.size() / 5; }
  Vec3 Position(std::size_t i) const { return {vertices[i * 5], vertices[i * 5 + 1], vertices[i * 5 + 2]}; }
};
inline constexpr int kFloatsPerVertex = 5;

// Builds the mesh of a shape (at unit size when ScalesWithInstance, else at desc.size).
// Bad measures (negative or zero sizes, huge segment counts) are clamped, never fatal.
MeshData BuildMesh(const ShapeDesc& desc);

// The scale the instance applies on top of the mesh: desc.size or 1.
Vec3 InstanceScale(const ShapeDesc& desc);

}  // namespace eng
