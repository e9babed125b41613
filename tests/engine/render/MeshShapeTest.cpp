/*
 * Builds the mesh of each primitive shape and checks it by geometry alone, without a renderer. A
 * table of cases feeds one parameterized test: the scaled bounds must fill the requested size,
 * each triangle must face outward, and the signed volume must come close to that of the ideal
 * solid. A second test gives the builder unusable measures and then checks which descriptions
 * share a mesh key.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshShape.h"

namespace {
using namespace eng;

struct ShapeCase {
  const char* name;
  MeshShape shape;
  Vec3 size;
  bool closed;
  float volume;  // of the ideal solid, 0 to skip
};

constexpr float kPi = 3.14159265f;
// Sizes are full extents, so the volumes use half of them as radii: the sphere is 4/3·π·0.5³ =
// π/6, the cylinder π·0.3²·1, the cone π·0.4²·1.2/3, and the wedge half of its 1 × 0.5 × 2 box.
const ShapeCase kShapes[] = {
    {"Box", MeshShape::Box, {1.2f, 0.8f, 0.6f}, true, 1.2f * 0.8f * 0.6f},
    {"RoundedBox", MeshShape::RoundedBox, {1.2f, 0.8f, 0.6f}, true, 0},
    {"Sphere", MeshShape::Sphere, {1.0f, 1.0f, 1.0f}, true, kPi / 6},
    {"Capsule", MeshShape::Capsule, {0.5f, 1.8f, 0.5f}, true, 0},
    {"Cylinder", MeshShape::Cylinder, {0.6f, 1.0f, 0.6f}, true, kPi * 0.09f},
    {"Cone", MeshShape::Cone, {0.8f, 1.2f, 0.8f}, true, kPi * 0.16f * 1.2f / 3},
    {"Plane", MeshShape::Plane, {4.0f, 1.0f, 2.0f}, false, 0},
    {"Torus", MeshShape::Torus, {1.0f, 0.2f, 1.0f}, true, 0},
    {"Wedge", MeshShape::Wedge, {1.0f, 0.5f, 2.0f}, true, 0.5f},
    {"Dome", MeshShape::Dome, {1.0f, 0.5f, 1.0f}, true, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, FillTheirSizeAndFaceOutward) {
  const ShapeCase& c = GetParam();
  ShapeDesc d;
  d.shape = c.shape;
  d.size = c.size;
  const MeshData m = BuildMesh(d);
  ASSERT_GT(m.indices.size(), 0u);
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Vertices and bounds are not at the requested size until multiplied by this scale, so
  // everything below is measured after it.
  const Vec3 scale = InstanceScale(d);
  const Vec3 lo = m.boundsMin * scale, hi = m.boundsMax * scale;
  for (int axis = 0; axis < 3; ++axis) {
    // A plane has no thickness, so its y size of 1 has nothing to match.
    if (c.shape == MeshShape::Plane && axis == 1) continue;
    // Round shapes are polygons inscribed in their size: a few percent short across the flats.
    EXPECT_NEAR(lo[axis], -c.size[axis] * 0.5f, 0.03f * c.size[axis]) << "axis " << axis;
    EXPECT_NEAR(hi[axis], c.size[axis] * 0.5f, 0.03f * c.size[axis]) << "axis " << axis;
  }

  const Vec3 centre = (lo + hi) * 0.5f;
  // For the torus of size 1 × 0.2 × 1 this is 0.5 - 0.1 = 0.4. Other shapes compute it but do not
  // use it.
  const float ring = c.size.x * 0.5f - c.size.y * 0.5f;  // torus: radius of the tube's centre circle
  double volume = 0.0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    ASSERT_LT(m.indices[t + 2], m.vertexCount());
    const Vec3 a = m.Position(m.indices[t]) * scale, b = m.Position(m.indices[t + 1]) * scale,
               e = m.Position(m.indices[t + 2]) * scale;
    // Left unnormalized, so its length is twice the triangle's area; a degenerate triangle gives
    // zero and passes the facing check instead of producing NaN.
    const Vec3 n = glm::cross(b - a, e - a);
    const Vec3 mid = (a + b + e) / 3.0f;
    Vec3 inside = centre;
    // The centre of a torus lies in its hole, where the inner wall rightly faces it. The reference
    // point is therefore the nearest one on the tube's centre circle, and the length check avoids
    // normalizing a zero vector.
    if (c.shape == MeshShape::Torus && glm::length(Vec2(mid.x, mid.z)) > 1e-4f)
      inside = glm::normalize(Vec3(mid.x, 0, mid.z)) * ring;
    if (c.shape == MeshShape::Plane) {
      EXPECT_GT(n.y, 0.0f) << "a plane faces up";
    } else {
      EXPECT_GE(glm::dot(n, mid - inside), -1e-6f) << "triangle " << t / 3 << " faces inward";
    }
    // Signed volume of the tetrahedron between the origin and this triangle. Over a closed surface
    // wound outward these add up to the enclosed volume, wherever the origin is; for an open one
    // the sum means nothing, hence the closed flag.
    volume += glm::dot(a, glm::cross(b, e)) / 6.0;
  }
  if (c.closed) {
    EXPECT_GT(volume, 0.0);
  }
  if (c.volume > 0) {
    EXPECT_NEAR(volume, c.volume, c.volume * 0.12) << "low-poly, so within 12 %";
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshShape, BadMeasuresAreClampedAndEqualShapesShareAKey) {
  ShapeDesc bad;
  bad.shape = MeshShape::Sphere;
  // One negative, one zero and one valid measure, along with a segment count far beyond what
  // 16-bit indices could address.
  bad.size = {-1.0f, 0.0f, 2.0f};
  bad.segments = 1000000;
  const MeshData m = BuildMesh(bad);
  EXPECT_GT(m.indices.size(), 0u);
  EXPECT_LT(m.vertexCount(), 65536u) << "indices are 16-bit";
  for (std::size_t i = 0; i < m.vertices.size(); ++i) EXPECT_TRUE(std::isfinite(m.vertices[i]));

  ShapeDesc a;
  a.shape = MeshShape::Cylinder;
  a.size = {1, 2, 1};
  ShapeDesc b = a;
  b.size = {3, 1, 5};  // scaled per instance: same mesh
  EXPECT_EQ(KeyOf(a), KeyOf(b));
  ShapeDesc r = a;
  r.shape = MeshShape::RoundedBox;
  ShapeDesc r2 = r;
  r2.size = {3, 1, 5};  // bevels are built at size: different mesh
  EXPECT_NE(KeyOf(r), KeyOf(r2));
  // Same size, different shape: the shape itself must be part of the key.
  EXPECT_NE(KeyOf(a), KeyOf(r));
}

}  // namespace
