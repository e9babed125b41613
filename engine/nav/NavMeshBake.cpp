#include "engine/nav/NavMeshBake.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Finite.h"

namespace eng {
namespace {

// Keeps the first error Recast reports, so a failed bake can say why.
class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<std::size_t>(len));
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A level's floors at its own cell size: the arena takes 44 x 96 cells at the default 0.25. A
// bake's cost grows with its cells and, past this many, takes a good part of a second in an
// optimised build (a 10000-unit floor took 43 s to bake coarsened to 2048 x 2048); a grid
// beyond it is a mistake in the level, refused with the objects that reach that far.
constexpr double kMaxCells = 1024.0 * 1024.0;
// Span heights are 13-bit: keep the vertical range inside that.
constexpr float kMaxSpanCells = 8000.0f;

constexpr float kUnitCorners[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                                      {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                      {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
// Corner indices of the six faces, each going round its face.
constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string QuotedList(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += "'" + names[i] + "'";
  }
  return out;
}

void BoxCorners(const Mat4& m, Vec3 out[8]) {
  for (int i = 0; i < 8; ++i) out[i] = Vec3(m * Vec4(kUnitCorners[i][0], kUnitCorners[i][1], kUnitCorners[i][2], 1.0f));
}

// Appends the box's twelve triangles, each wound so that Recast sees its normal pointing
// out of the box (Recast takes cross(v1 - v0, v2 - v0) as the normal; only up-facing
// triangles can be walkable).
void AppendBoxTriangles(const Mat4& m, std::vector<float>& verts, std::vector<int>& tris) {
  Vec3 c[8];
  BoxCorners(m, c);
  const Vec3 centre = Vec3(m * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  const int base = static_cast<int>(verts.size() / 3);
  for (const Vec3& v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
  for (const auto& f : kFaces) {
    const Vec3 faceCentre = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
    const Vec3 outward = faceCentre - centre;
    for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      const Vec3 n = glm::cross(c[t[1]] - c[t[0]], c[t[2]] - c[t[0]]);
      if (glm::dot(n, n) < 1e-12f) continue;  // a flat box has degenerate sides
      int a = t[0], b = t[1], d = t[2];
      // A flat box's outward direction is zero for its top and bottom: face up then.
      const Vec3 out = glm::dot(outward, outward) > 1e-12f ? outward : Vec3(0.0f, n.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
      if (glm::dot(n, out) < 0.0f) std::swap(b, d);
      tris.insert(tris.end(), {base + a, base + b, base + d});
    }
  }
}

// Convex hull (counter-clockwise, no repeated points) of up to eight points in the xz plane.
int Hull2D(Vec2 pts[8], int n, Vec2 out[16]) {
  std::sort(pts, pts + n, [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && cross(out[k - 2], out[k - 1], pts[i]) <= 0.0f) --k;
    out[k++] = pts[i];
  }
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross(out[k - 2], out[k - 1], pts[i]) <= 0.0f) --k;
    out[k++] = pts[i];
  }
  return std::max(1, k - 1);
}

// Fills every cell under the box's footprint with one solid, unwalkable span from the box's
// bottom to its top. Rasterising its faces instead would leave the inside hollow, and the
// floor under a tall box would come out as an unreachable island. (A tilted box fills its
// whole height range wherever it reaches: obstacles are expected to stand upright.)
void AddObstacleColumns(rcContext& ctx, rcHeightfield& hf, const Mat4& m, int mergeThreshold) {
  Vec3 c[8];
  BoxCorners(m, c);
  Vec3 lo = c[0], hi = c[0];
  Vec2 flat[8];
  for (int i = 0; i < 8; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
    flat[i] = Vec2(c[i].x, c[i].z);
  }
  if (!Finite(lo) || !Finite(hi) || hi.y < hf.bmin[1] || lo.y > hf.bmax[1]) return;
  Vec2 hull[16];
  const int n = Hull2D(flat, 8, hull);
  // Separating axes: the cell's own (x and z, covered by the cell range) and the hull's edge normals.
  Vec2 axes[8];
  float axisMin[8], axisMax[8];
  int naxes = 0;
  for (int i = 0; n >= 2 && i < n && naxes < 8; ++i) {
    const Vec2 e = hull[(i + 1) % n] - hull[i];
    if (glm::dot(e, e) < 1e-12f) continue;
    const Vec2 axis(-e.y, e.x);
    float a = std::numeric_limits<float>::max(), b = -a;
    for (int j = 0; j < n; ++j) {
      const float d = glm::dot(axis, hull[j]);
      a = std::min(a, d);
      b = std::max(b, d);
    }
    axes[naxes] = axis;
    axisMin[naxes] = a;
    axisMax[naxes] = b;
    ++naxes;
  }
  const float cs = hf.cs, ch = hf.ch;
  // Cells are shrunk a little so that a box edge lying on a cell border does not claim the
  // cell beyond it.
  const float inset = cs * 0.01f;
  // Clamped while still floats: a box far larger than the grid must not overflow the ints.
  auto cell = [](float v, int lowest, int highest) {
    return static_cast<int>(std::clamp(v, static_cast<float>(lowest), static_cast<float>(highest)));
  };
  const int x0 = cell(std::floor((lo.x - hf.bmin[0] + inset) / cs), 0, hf.width);
  const int x1 = cell(std::floor((hi.x - hf.bmin[0] - inset) / cs), -1, hf.width - 1);
  const int z0 = cell(std::floor((lo.z - hf.bmin[2] + inset) / cs), 0, hf.height);
  const int z1 = cell(std::floor((hi.z - hf.bmin[2] - inset) / cs), -1, hf.height - 1);
  const int top = static_cast<int>(std::ceil((hf.bmax[1] - hf.bmin[1]) / ch));
  const int smin = cell(std::floor((lo.y - hf.bmin[1]) / ch), 0, top);
  const int smax = cell(std::ceil((hi.y - hf.bmin[1]) / ch), smin + 1, std::min(top + 1, RC_SPAN_MAX_HEIGHT));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const float ax = hf.bmin[0] + x * cs + inset, bx = hf.bmin[0] + (x + 1) * cs - inset;
      const float az = hf.bmin[2] + z * cs + inset, bz = hf.bmin[2] + (z + 1) * cs - inset;
      const Vec2 rect[4] = {{ax, az}, {bx, az}, {bx, bz}, {ax, bz}};
      bool overlaps = true;
      for (int k = 0; k < naxes && overlaps; ++k) {
        float a = std::numeric_limits<float>::max(), b = -a;
        for (const Vec2& r : rect) {
          const float d = glm::dot(axes[k], r);
          a = std::min(a, d);
          b = std::max(b, d);
        }
        overlaps = b >= axisMin[k] && a <= axisMax[k];
      }
      if (!overlaps) continue;
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                mergeThreshold);
    }
  }
}

}  // namespace

NavBakeResult BakeNavMesh(const NavBakeInput& input) {
  NavBakeResult result;
  const NavBakeSettings& s = input.settings;

  auto refuse = [&](std::string why) {
    result.error = std::move(why);
    result.badInput = true;
    return result;
  };

  std::vector<float> verts;
  std::vector<int> tris;
  Vec3 bmin(std::numeric_limits<float>::max()), bmax(-std::numeric_limits<float>::max());
  std::size_t reaching[4] = {};  // the walkables that set the bounds' low x, high x, low z, high z
  for (std::size_t w = 0; w < input.walkables.size(); ++w) {
    const NavBakeBox& box = input.walkables[w];
    const std::string notFinite =
        "the walkable box of '" + box.name + "' is not finite (its size, its position or an ancestor's scale)";
    if (!Finite(box.toWorld)) return refuse(notFinite);
    const std::size_t first = verts.size();
    AppendBoxTriangles(box.toWorld, verts, tris);
    for (std::size_t i = first; i < verts.size(); i += 3) {
      const Vec3 v(verts[i], verts[i + 1], verts[i + 2]);
      if (!Finite(v)) return refuse(notFinite);
      if (v.x < bmin.x) reaching[0] = w;
      if (v.x > bmax.x) reaching[1] = w;
      if (v.z < bmin.z) reaching[2] = w;
      if (v.z > bmax.z) reaching[3] = w;
      bmin = glm::min(bmin, v);
      bmax = glm::max(bmax, v);
    }
  }
  if (tris.empty()) {
    result.error = "nothing is marked walkable";
    return result;
  }
  {
    // Counted in doubles, before Recast counts it in ints.
    const double spanX = static_cast<double>(bmax.x) - bmin.x, spanZ = static_cast<double>(bmax.z) - bmin.z;
    const double cellsX = std::ceil(spanX / s.cellSize), cellsZ = std::ceil(spanZ / s.cellSize);
    if (!(cellsX * cellsZ <= kMaxCells)) {
      std::vector<std::string> names;
      for (std::size_t w : reaching)
        if (std::find(names.begin(), names.end(), input.walkables[w].name) == names.end())
          names.push_back(input.walkables[w].name);
      char line[240];
      std::snprintf(
          line, sizeof line,
          "the walkable boxes span %g x %g units, %.3g x %.3g cells of _cellSize %g, more than the %.0f cells "
          "(1024 x 1024) a navmesh may take; ",
          spanX, spanZ, cellsX, cellsZ, static_cast<double>(s.cellSize), kMaxCells);
      return refuse(line + QuotedList(names) + (names.size() == 1 ? " reaches" : " reach") +
                    " that far: make the floors smaller or raise _cellSize");
    }
  }
  // Only the space an agent can stand in matters: from just under the lowest floor to an
  // agent's height above the highest one.
  float cs = s.cellSize, ch = s.cellHeight;
  bmax.y += s.agentHeight + s.maxClimb + ch;
  if ((bmax.y - bmin.y + 2.0f * ch) / ch > kMaxSpanCells) {
    ch = (bmax.y - bmin.y) / (kMaxSpanCells - 2.0f);
    result.warning = "floors span too much height for _cellHeight " + std::to_string(s.cellHeight) + "; baking with " +
                     std::to_string(ch);
  }
  // Recast puts a surface at the top of its voxel, rounding up. Starting the grid a hair
  // above a whole multiple of the cell height keeps floors at such heights (y = 0 above
  // all) exactly where they are instead of one voxel higher.
  bmin.y = (std::floor(bmin.y / ch) - 1.0f) * ch + ch * 1e-3f;
  int w = 0, h = 0;
  rcCalcGridSize(&bmin.x, &bmax.x, cs, &w, &h);
  result.cellsX = w;
  result.cellsZ = h;
  result.cellSize = cs;

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  // Monotone regions put contour vertices along walls; a tighter error keeps those edges
  // within 0.8 of a cell of the eroded line, so agents keep their radius from walls.
  cfg.maxSimplificationError = 0.8f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;
  cfg.width = w;
  cfg.height = h;
  rcVcopy(cfg.bmin, &bmin.x);
  rcVcopy(cfg.bmax, &bmax.x);

  BakeContext ctx;
  auto fail = [&](const char* step) {
    result.error = std::string(step) + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    return result;
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, w, h, cfg.bmin, cfg.bmax, cs, ch)) return fail("heightfield");
  const int ntris = static_cast<int>(tris.size() / 3), nverts = static_cast<int>(verts.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb))
    return fail("rasterising floors");
  // Obstacles after the floors, so that their null area wins where they stand.
  for (const NavBakeBox& box : input.obstacles)
    if (Finite(box.toWorld)) AddObstacleColumns(ctx, *hf, box.toWorld, cfg.walkableClimb);

  // No ledge filter: it would take one more cell off every floor edge on top of the
  // erosion below, which already keeps agents their radius away from drops.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("compact heightfield");
  hf.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  // Monotone regions need no distance field and skip the watershed: less than half the bake
  // time of the default partition, for a few more (thinner) polygons that paths do not mind.
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return fail("contours");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
  chf.reset();
  cset.reset();

  if (pmesh->npolys == 0) {
    result.error = "no room for an agent of radius " + std::to_string(s.agentRadius) + " and height " +
                   std::to_string(s.agentHeight) + " on the walkable boxes";
    return result;
  }
  if (pmesh->nverts >= 0xffff) {
    result.error = "the navmesh has too many vertices (" + std::to_string(pmesh->nverts) + "); raise _cellSize";
    return result;
  }
  // rcBuildPolyMesh leaves the flags at 0, which every query filter rejects.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    result.error = "building the Detour mesh data failed";
    return result;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    if (mesh) dtFreeNavMesh(mesh);
    dtFree(data);  // a mesh that failed to take the tile does not own it
    result.error = "initialising the Detour mesh failed";
    return result;
  }
  result.mesh = mesh;
  result.polygons = pmesh->npolys;
  result.boundsMin = Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
  result.boundsMax = Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
  return result;
}

}  // namespace eng
