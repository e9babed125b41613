/*
 * Builds the vertices, triangles and bounds of each primitive shape, and the key that tells which
 * descriptions can share a mesh. BuildMesh picks a generator, and the generators emit through
 * Builder, which fixes the winding from a rough outward direction. Shapes that stretch without
 * harm are built at unit size and sized by InstanceScale; the others have their size baked in.
 * ScalesWithInstance makes that split, and KeyOf, InstanceScale and BuildMesh must all follow it,
 * or a mesh would be scaled twice or shared wrongly.
 */
#include "engine/render/MeshShape.h"

#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds vertices and triangles, turning each triangle so that it faces away from the
// solid: the caller says roughly where outside is, the builder gets the winding right.
struct Builder {
  MeshData& m;

  // Indices are 16 bits wide, so a mesh may hold at most 65536 vertices. The limits in Segments
  // keep well below that: a capsule of 64 slices has 34 rings of 65 vertices, 2210 in all.
  std::uint16_t Vert(const Vec3& p, const Vec2& uv) {
    const std::size_t i = m.vertexCount();
    m.vertices.resize(m.vertices.size() + kFloatsPerVertex);
    // Taken after the resize, which may move the storage.
    float* v = &m.vertices[i * kFloatsPerVertex];
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
    v[3] = uv.x;
    v[4] = uv.y;
    return static_cast<std::uint16_t>(i);
  }
  void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c, const Vec3& outward) {
    const Vec3 pa = m.Position(a), pb = m.Position(b), pc = m.Position(c);
    const Vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::dot(n, n) < 1e-14f) return;  // collapsed (poles, cone tips)
    // Swapping two corners reverses the normal. Just the sign of the dot product counts, so
    // `outward` needs neither unit length nor an exact direction.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
  }
  // The corners must follow each other round the edge, since the split runs along a-c. Each half
  // is tested on its own, so a quad with two corners at a pole still yields one triangle.
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, const Vec3& outward) {
    Tri(a, b, c, outward);
    Tri(a, c, d, outward);
  }
};

struct Ring {
  float y;
  float radius;
  float v;  // texture row
};

// Revolves a profile of rings about the y axis. Outside is away from the axis segment
// [axisLow, axisHigh] (a point for spheres and domes, the whole height for cylinders).
void Lathe(Builder& b, const std::vector<Ring>& rings, int slices, float axisLow, float axisHigh) {
  std::vector<std::uint16_t> prev, cur;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    cur.clear();
    // The last vertex repeats the first one's position with u = 1 instead of 0. Without it the
    // final slice would run the texture backwards across its whole width.
    for (int j = 0; j <= slices; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(slices);
      const float a = u * 2.0f * kPi;
      cur.push_back(
          b.Vert({rings[i].radius * std::cos(a), rings[i].y, rings[i].radius * std::sin(a)}, {u, rings[i].v}));
    }
    if (i > 0) {
      for (int j = 0; j < slices; ++j) {
        const std::uint16_t q[4] = {prev[j], prev[j + 1], cur[j + 1], cur[j]};
        Vec3 c(0.0f);
        for (std::uint16_t k : q) c += b.m.Position(k);
        c *= 0.25f;
        // Subtracts the nearest point of the axis segment. For a cylinder that removes the height
        // and leaves a horizontal direction; for a sphere the segment is the origin and the quad's
        // centre itself points outward.
        const Vec3 out = c - Vec3(0.0f, std::clamp(c.y, axisLow, axisHigh), 0.0f);
        b.Quad(q[0], q[1], q[2], q[3], out);
      }
    }
    // The finished ring becomes the previous one, and the old vector is reused after the clear.
    std::swap(prev, cur);
  }
}

// A flat disc at height y facing up or down.
void Disc(Builder& b, float y, float radius, int slices, bool up) {
  // A cone that ends in a point needs no cap.
  if (radius <= 0.0f) return;
  // The cap has its own vertices, because its texture coordinates lay a round cut of the picture
  // over it while those of the side wrap around.
  const std::uint16_t centre = b.Vert({0.0f, y, 0.0f}, {0.5f, 0.5f});
  std::vector<std::uint16_t> ring;
  for (int j = 0; j <= slices; ++j) {
    const float a = static_cast<float>(j) / static_cast<float>(slices) * 2.0f * kPi;
    const float c = std::cos(a), s = std::sin(a);
    ring.push_back(b.Vert({radius * c, y, radius * s}, {0.5f + 0.5f * c, 0.5f + 0.5f * s}));
  }
  const Vec3 out(0.0f, up ? 1.0f : -1.0f, 0.0f);
  for (int j = 0; j < slices; ++j) b.Tri(centre, ring[j], ring[j + 1], out);
}

// One face of a box: centre, outward normal and the two half-axes across it.
void BoxFace(Builder& b, const Vec3& c, const Vec3& n, const Vec3& u, const Vec3& v) {
  // u and v also set how the picture lies on the face: it runs from 0 to 1 along each. n serves
  // just to pick the winding.
  const std::uint16_t i0 = b.Vert(c - u - v, {0.0f, 0.0f});
  const std::uint16_t i1 = b.Vert(c + u - v, {1.0f, 0.0f});
  const std::uint16_t i2 = b.Vert(c + u + v, {1.0f, 1.0f});
  const std::uint16_t i3 = b.Vert(c - u + v, {0.0f, 1.0f});
  b.Quad(i0, i1, i2, i3, n);
}

// h is the half size. The faces share no vertices, 24 in all, so that each one shows the whole
// picture.
void Box(Builder& b, const Vec3& h) {
  BoxFace(b, {h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
  BoxFace(b, {-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
  BoxFace(b, {0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});
  BoxFace(b, {0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});
  BoxFace(b, {0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});
  BoxFace(b, {0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
}

// Grid coordinates along one axis of a rounded box: flat middle, `k` steps into each
// bevel spaced so the projected points are evenly spread in angle.
std::vector<float> BevelSteps(float e, float r, int k) {
  // Values ascend from -e to e. With e = 0.5, r = 0.1 and k = 1 they are -0.5, -0.4, 0.4, 0.5;
  // with k = 2 the extra steps lie at 0.441 either side, as tan(22.5 degrees) is 0.414.
  std::vector<float> s;
  const float inner = e - r;
  for (int i = k; i >= 1; --i)
    s.push_back(-inner - r * std::tan(kPi * 0.25f * static_cast<float>(i) / static_cast<float>(k)));
  s.push_back(-inner);
  // When the flat middle has shrunk to nothing, one value stands for both its ends and no sliver
  // column arises.
  if (inner > 1e-5f) s.push_back(inner);
  for (int i = 1; i <= k; ++i)
    s.push_back(inner + r * std::tan(kPi * 0.25f * static_cast<float>(i) / static_cast<float>(k)));
  return s;
}

void RoundedBox(Builder& b, const Vec3& h, float r, int k) {
  const Vec3 inner = h - Vec3(r);
  // Moves a point of the sharp box onto the rounded one: clamp it to the inner box, then go out
  // from there by r. With h = 0.5 and r = 0.1 the corner (0.5, 0.5, 0.5) clamps to 0.4 and ends
  // near 0.458 on each axis. Points of the flat middle are already r away and stay.
  auto project = [&](const Vec3& p) {
    const Vec3 in = glm::clamp(p, -inner, inner);
    const Vec3 d = p - in;
    const float len = glm::length(d);
    return len > 1e-6f ? in + d * (r / len) : p;
  };
  struct Face {
    Vec3 n, u, v;  // normal and unit axes across the face (cross(u, v) = n)
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces) {
    // The axes are unit vectors, so the dot product with their absolute value picks the matching
    // component of h.
    const float eu = glm::dot(glm::abs(f.u), h), ev = glm::dot(glm::abs(f.v), h), en = glm::dot(glm::abs(f.n), h);
    // Neighbouring faces get the same steps along their common edge, so their border vertices meet
    // without a gap.
    const std::vector<float> su = BevelSteps(eu, r, k), sv = BevelSteps(ev, r, k);
    const std::size_t nu = su.size(), nv = sv.size();
    std::vector<std::uint16_t> grid;
    for (std::size_t j = 0; j < nv; ++j)
      for (std::size_t i = 0; i < nu; ++i) {
        const Vec3 p = f.n * en + f.u * su[i] + f.v * sv[j];
        // Texture coordinates come from the flat grid before projection, so the picture spans the
        // face together with its bevels.
        grid.push_back(b.Vert(project(p), {0.5f + 0.5f * su[i] / eu, 0.5f + 0.5f * sv[j] / ev}));
      }
    for (std::size_t j = 0; j + 1 < nv; ++j)
      for (std::size_t i = 0; i + 1 < nu; ++i) {
        const std::uint16_t a = grid[j * nu + i], c = grid[(j + 1) * nu + i + 1];
        const std::uint16_t bb = grid[j * nu + i + 1], d = grid[(j + 1) * nu + i];
        const Vec3 mid = (b.m.Position(a) + b.m.Position(c)) * 0.5f;
        // The direction is away from the inner box. The small push along the face normal settles
        // it for tiny bevels, where the difference alone is close to zero.
        b.Quad(a, bb, c, d, mid - glm::clamp(mid, -inner, inner) + f.n * 1e-3f);
      }
  }
}

void Torus(Builder& b, float ringRadius, float tube, int slices, int sides) {
  std::vector<std::uint16_t> idx;
  // Both loops include their end value, doubling the seam around the ring and the one around the
  // tube so that u and v reach 1. A row of the grid is therefore sides + 1 long.
  for (int j = 0; j <= slices; ++j)
    for (int k = 0; k <= sides; ++k) {
      const float u = static_cast<float>(j) / static_cast<float>(slices),
                  v = static_cast<float>(k) / static_cast<float>(sides);
      const float a = u * 2.0f * kPi, t = v * 2.0f * kPi;
      const float r = ringRadius + tube * std::cos(t);
      idx.push_back(b.Vert({r * std::cos(a), tube * std::sin(t), r * std::sin(a)}, {u, v}));
    }
  const int row = sides + 1;
  for (int j = 0; j < slices; ++j)
    for (int k = 0; k < sides; ++k) {
      const std::uint16_t q[4] = {idx[j * row + k], idx[(j + 1) * row + k], idx[(j + 1) * row + k + 1],
                                  idx[j * row + k + 1]};
      Vec3 c(0.0f);
      for (std::uint16_t i : q) c += b.m.Position(i);
      c *= 0.25f;
      const Vec2 flat(c.x, c.z);
      // The nearest point on the circle through the middle of the tube; outside is away from it,
      // which on the inner side of the ring means towards the hole. The length test avoids
      // normalising a zero vector.
      const Vec2 onRing = glm::length(flat) > 1e-6f ? glm::normalize(flat) * ringRadius : Vec2(0.0f);
      b.Quad(q[0], q[1], q[2], q[3], c - Vec3(onRing.x, 0.0f, onRing.y));
    }
}

void Wedge(Builder& b) {
  // A to D are the bottom, E and F the top edge above D and C, so the slope rises from A-B at -z
  // to E-F at +z.
  const Vec3 A(-0.5f, -0.5f, -0.5f), B(0.5f, -0.5f, -0.5f), C(0.5f, -0.5f, 0.5f), D(-0.5f, -0.5f, 0.5f);
  const Vec3 E(-0.5f, 0.5f, 0.5f), F(0.5f, 0.5f, 0.5f);
  // C++ leaves the order of the four Vert calls open. That can change the vertex numbers but not
  // the face.
  auto quad = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
    b.Quad(b.Vert(p0, {0, 0}), b.Vert(p1, {1, 0}), b.Vert(p2, {1, 1}), b.Vert(p3, {0, 1}), n);
  };
  quad(A, B, C, D, {0, -1, 0});
  quad(D, C, F, E, {0, 0, 1});
  quad(A, B, F, E, {0, 1, -1});
  b.Tri(b.Vert(A, {0, 0}), b.Vert(D, {1, 0}), b.Vert(E, {1, 1}), {-1, 0, 0});
  b.Tri(b.Vert(B, {0, 0}), b.Vert(C, {1, 0}), b.Vert(F, {1, 1}), {1, 0, 0});
}

// Multiples of four so that round shapes reach their full size on both axes; one bevel
// step keeps rounded boxes cheap, and they are the commonest shape in the game.
int DefaultSegments(MeshShape s) {
  switch (s) {
    case MeshShape::RoundedBox: return 1;  // steps per bevel
    case MeshShape::Torus: return 16;
    case MeshShape::Capsule: return 12;
    default: return 12;
  }
}

Vec3 SafeSize(const Vec3& s) { return glm::max(glm::abs(s), Vec3(0.001f)); }

// Thousandths of a unit: 0.5001 and 0.5004 both give 500, so sizes that differ by rounding noise
// can share a key.
std::int32_t Quantise(float v) { return static_cast<std::int32_t>(std::lround(v * 1000.0f)); }

// Zero or less asks for the shape's default. For a rounded box the number is steps per bevel, 1 to
// 8; for the rest it is slices, 3 to 64.
int Segments(const ShapeDesc& d) {
  const int s = d.segments > 0 ? d.segments : DefaultSegments(d.shape);
  return std::clamp(s, d.shape == MeshShape::RoundedBox ? 1 : 3, d.shape == MeshShape::RoundedBox ? 8 : 64);
}

}  // namespace

std::vector<EnumName> MeshShapeNames() {
  return {{"Box", 0},  {"RoundedBox", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4},
          {"Cone", 5}, {"Plane", 6},      {"Torus", 7},  {"Wedge", 8},   {"Dome", 9}};
}

// False for shapes that an uneven scale would spoil: bevels, round caps and tubes would be
// stretched along with the body.
bool ScalesWithInstance(MeshShape shape) {
  switch (shape) {
    case MeshShape::RoundedBox:
    case MeshShape::Capsule:
    case MeshShape::Torus: return false;
    default: return true;
  }
}

Vec3 InstanceScale(const ShapeDesc& desc) { return ScalesWithInstance(desc.shape) ? SafeSize(desc.size) : Vec3(1.0f); }

// Slots that do not apply stay zero, so boxes of different sizes get one key. A new parameter that
// changes the result of BuildMesh must be added here, or different meshes would share a key.
ShapeKey KeyOf(const ShapeDesc& d) {
  ShapeKey k{};
  k[0] = static_cast<std::int32_t>(d.shape);
  if (!ScalesWithInstance(d.shape)) {
    const Vec3 s = SafeSize(d.size);
    k[1] = Quantise(s.x);
    k[2] = Quantise(s.y);
    k[3] = Quantise(s.z);
  }
  if (d.shape == MeshShape::RoundedBox) k[4] = Quantise(std::max(d.bevel, 0.0f));
  // Clamped as in BuildMesh, so a top of 5 and one of 4 give the same key.
  if (d.shape == MeshShape::Cone) k[5] = Quantise(std::clamp(d.top, 0.0f, 4.0f));
  k[6] = Segments(d);
  return k;
}

MeshData BuildMesh(const ShapeDesc& d) {
  MeshData m;
  Builder b{m};
  const int seg = Segments(d);
  const Vec3 size = SafeSize(d.size);
  switch (d.shape) {
    case MeshShape::Box: Box(b, Vec3(0.5f)); break;
    case MeshShape::RoundedBox: {
      const Vec3 h = size * 0.5f;
      // Stopping just short of the smallest half size leaves the inner box with a positive extent
      // on each axis.
      const float r = std::clamp(d.bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
      if (r < 1e-4f)
        Box(b, h);
      else
        RoundedBox(b, h, r, seg);
      break;
    }
    case MeshShape::Sphere: {
      std::vector<Ring> rings;
      // Half as many stacks as slices, since the profile covers half a turn: 12 slices give 6
      // stacks of 30 degrees. The rings at the poles have practically no radius, and Tri drops the
      // triangles that collapse there.
      const int stacks = std::max(seg / 2, 3);
      for (int i = 0; i <= stacks; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        rings.push_back(
            {0.5f * std::cos(phi), 0.5f * std::sin(phi), 1.0f - static_cast<float>(i) / static_cast<float>(stacks)});
      }
      Lathe(b, rings, seg, 0.0f, 0.0f);
      break;
    }
    case MeshShape::Dome: {
      std::vector<Ring> rings;
      const int stacks = std::max(seg / 4, 2);
      for (int i = 0; i <= stacks; ++i) {
        // A quarter turn from the tip at y = 0.5 to the rim at -0.5. The height is 1 but the
        // radius 0.5, so the dome fills the unit box and size.y is its full height.
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(stacks);
        rings.push_back(
            {-0.5f + std::cos(phi), 0.5f * std::sin(phi), 1.0f - static_cast<float>(i) / static_cast<float>(stacks)});
      }
      Lathe(b, rings, seg, -0.5f, -0.5f);
      Disc(b, -0.5f, 0.5f, seg, false);
      break;
    }
    case MeshShape::Capsule: {
      const float r = size.x * 0.5f;
      // size.y is the height including the caps: 2 high and 1 wide gives r = 0.5 and a straight
      // half height of 0.5. A capsule no taller than its width becomes a ball.
      const float hc = std::max(size.y * 0.5f - r, 0.0f);
      const int quarter = std::max(seg / 4, 2);
      std::vector<Ring> rings;
      const float total = 2.0f * hc + kPi * r;
      for (int i = 0; i <= quarter; ++i) {  // top cap, pole to equator
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(quarter);
        rings.push_back({hc + r * std::cos(phi), r * std::sin(phi), 1.0f - (r * phi) / total});
      }
      // The equator appears in both caps, at hc and at -hc, and the strip Lathe puts between those
      // two rings is the straight side. When hc is 0 that strip collapses and is dropped.
      for (int i = 0; i <= quarter; ++i) {  // bottom cap, equator to pole
        const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(quarter);
        rings.push_back({-hc + r * std::cos(phi), r * std::sin(phi), (kPi * r - r * phi + 0.5f * kPi * r) / total});
      }
      Lathe(b, rings, seg, -hc, hc);
      const float zScale = size.z / size.x;
      // The capsule is built round from size.x and then stretched to size.z. Doing this last lets
      // Lathe judge the winding on the round form. The 5 is the floats per vertex that Vert
      // writes, and 2 is z.
      for (std::size_t i = 0; i < m.vertexCount(); ++i) m.vertices[i * 5 + 2] *= zScale;
      break;
    }
    case MeshShape::Cylinder:
    case MeshShape::Cone: {
      // d.top is the top radius relative to the bottom one: 0 gives a point, 1 a cylinder, and up
      // to 4 a shape that widens upwards.
      const float top = d.shape == MeshShape::Cone ? 0.5f * std::clamp(d.top, 0.0f, 4.0f) : 0.5f;
      Lathe(b, {{-0.5f, 0.5f, 0.0f}, {0.5f, top, 1.0f}}, seg, -0.5f, 0.5f);
      Disc(b, -0.5f, 0.5f, seg, false);
      Disc(b, 0.5f, top, seg, true);
      break;
    }
    case MeshShape::Plane: {
      // A single quad that faces up. Its vertices lie at y = 0, so the height in the size has no
      // effect.
      const std::uint16_t a = b.Vert({-0.5f, 0.0f, -0.5f}, {0, 0}), c = b.Vert({0.5f, 0.0f, -0.5f}, {1, 0});
      const std::uint16_t e = b.Vert({0.5f, 0.0f, 0.5f}, {1, 1}), f = b.Vert({-0.5f, 0.0f, 0.5f}, {0, 1});
      b.Quad(a, c, e, f, {0, 1, 0});
      break;
    }
    case MeshShape::Torus: {
      // size.x is the outer width and size.y the thickness of the tube: 1 and 0.2 give a tube
      // radius of 0.1 on a ring of 0.4, reaching 0.5. A thickness above the width is cut to it,
      // which closes the hole.
      const float tube = std::min(size.y, size.x) * 0.5f;
      const float ring = std::max(size.x * 0.5f - tube, 0.0f);
      Torus(b, ring, tube, seg, std::max(seg / 2, 4));
      const float zScale = size.z / size.x;
      for (std::size_t i = 0; i < m.vertexCount(); ++i) m.vertices[i * 5 + 2] *= zScale;
      break;
    }
    case MeshShape::Wedge: Wedge(b); break;
  }
  if (m.vertexCount() > 0) {
    // Measured on the finished vertices, after any stretch in z. For shapes that scale with the
    // instance these are the bounds of the unit mesh, still to be scaled.
    m.boundsMin = m.boundsMax = m.Position(0);
    for (std::size_t i = 1; i < m.vertexCount(); ++i) {
      m.boundsMin = glm::min(m.boundsMin, m.Position(i));
      m.boundsMax = glm::max(m.boundsMax, m.Position(i));
    }
  }
  return m;
}

}  // namespace eng
