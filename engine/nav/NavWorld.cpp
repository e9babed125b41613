#include "engine/nav/NavWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/math/Hash.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavSource.h"

namespace eng {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kArriveDistance = 0.05f;  // how close an agent without a stopping distance gets
constexpr float kMaxStep = 1.0f;          // direct steps are split into pieces no longer than this
constexpr int kMaxSubsteps = 64;
constexpr int kMaxPath = NavWorld::kMaxPathCorners;
constexpr int kMaxCorners = 32;
constexpr float kMovedEpsilon = 1e-3f;  // the object was moved by someone else when off by more
constexpr int kQueryNodes = 2048;
constexpr float kFarReach = 10000.0f;  // how far off the mesh a nearest-point query starts from
constexpr unsigned char kAvoidanceQuality = 1;
constexpr float kAvoidanceOffNearGoal = 1.5f;  // path length left below which an agent stops avoiding

// Changes when the box, its object or any ancestor moves, or the box is resized.
std::uint64_t Signature(const NavSource& s) {
  std::uint64_t h = s.transform().ChainVersion();
  for (int i = 0; i < 3; ++i) {
    h = MixHash(h, HashBits(s.size()[i]));
    h = MixHash(h, HashBits(s.center()[i]));
  }
  return h;
}

// Avoidance keeps agents this fraction of their radii apart, not the full sum: runners must
// still bump into each other for knock-downs, and colliders as wide as the agent could
// otherwise never touch. The mesh's erosion from walls still uses the full radius.
constexpr float kCrowdSpacing = 0.75f;

dtCrowdAgentParams MakeParams(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = a.radius() * kCrowdSpacing;
  p.height = a.height();
  p.maxAcceleration = a.acceleration();
  p.maxSpeed = a.speed();
  // A zero range means no neighbours: the agent neither avoids nor gets pushed.
  p.collisionQueryRange = a.avoidance() ? std::max(a.radius() * 12.0f, 1.0f) : 0.0f;
  p.pathOptimizationRange = std::max(a.radius() * 30.0f, 5.0f);
  p.separationWeight = 0.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  (a.avoidance() ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  p.obstacleAvoidanceType = kAvoidanceQuality;
  p.queryFilterType = 0;
  return p;
}

// Where to look for the mesh under an agent before searching everywhere.
Vec3 AgentExtents(const NavAgent& a) {
  const float r = std::max(a.radius() * 2.0f, 0.5f);
  return Vec3(r, std::max(a.height(), 2.0f) + std::abs(a.baseOffset()), r);
}

// Turns q toward target by at most maxRadians.
Quat RotateTowards(const Quat& q, const Quat& target, float maxRadians) {
  const float d = std::min(std::abs(glm::dot(q, target)), 1.0f);
  const float angle = 2.0f * std::acos(d);
  if (angle <= maxRadians || angle < 1e-5f) return target;
  return Slerp(q, target, maxRadians / angle);
}

}  // namespace

struct NavWorld::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  int capacity = 0;
  Vec3 bmin{0.0f}, bmax{0.0f};
  NavBakeSettings settings;

  Impl() {
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
  }
  ~Impl() { Free(); }
  void Free() {
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    capacity = 0;
    refs.clear();
    region.clear();
    regions.clear();
  }

  // The nearest polygon within `half` of p. Points far outside the mesh are answered
  // without a query (Detour's tile arithmetic overflows on huge coordinates).
  bool Nearest(const Vec3& p, Vec3 half, dtPolyRef& ref, Vec3& out) const {
    if (!query || !Finite(p)) return false;
    const Vec3 inside = glm::clamp(p, bmin, bmax);
    const Vec3 gap = glm::abs(p - inside);
    if (gap.x > half.x || gap.y > half.y || gap.z > half.z) return false;
    half = glm::min(half, (bmax - bmin) + gap + Vec3(1.0f));
    ref = 0;
    Vec3 nearest = p;
    if (dtStatusFailed(query->findNearestPoly(&p.x, &half.x, &filter, &ref, &nearest.x)) || !ref) return false;
    // Candidates are polygons whose bounds touch the box: the point found can lie outside it.
    const Vec3 off = glm::abs(nearest - p);
    if (off.x > half.x || off.y > half.y || off.z > half.z) return false;
    out = nearest;
    return true;
  }
  // The nearest polygon anywhere: searched from the point pulled into the mesh bounds,
  // then the closest point of that polygon to the point itself.
  bool NearestAnywhere(const Vec3& p, dtPolyRef& ref, Vec3& out) const {
    if (!query || !Finite(p)) return false;
    const Vec3 q = glm::clamp(p, bmin, bmax);
    const Vec3 half = (bmax - bmin) + Vec3(1.0f);
    ref = 0;
    Vec3 nearest = q;
    if (dtStatusFailed(query->findNearestPoly(&q.x, &half.x, &filter, &ref, &nearest.x)) || !ref) return false;
    // From the point itself, so the nearest point is the true one, but kept within reach of
    // the mesh: Detour's arithmetic on a point 1e30 away reads outside its polygon.
    const Vec3 from = glm::clamp(p, bmin - Vec3(kFarReach), bmax + Vec3(kFarReach));
    if (q != p) query->closestPointOnPoly(ref, &from.x, &nearest.x, nullptr);
    out = nearest;
    return true;
  }
  bool Snap(const Vec3& p, const Vec3& half, dtPolyRef& ref, Vec3& out) const {
    return Nearest(p, half, ref, out) || NearestAnywhere(p, ref, out);
  }

  // Polygons grouped by which ones can be walked between. Detour's partial paths end at the
  // polygon whose entry point looked closest to the goal, which can be far from the point
  // of the reachable region that really is closest: with the groups that point is found
  // directly, and an unreachable goal is known before any path is planned.
  std::vector<dtPolyRef> refs;            // by polygon index
  std::vector<int> region;                // by polygon index; -1 for unwalkable ones
  std::vector<std::vector<int>> regions;  // polygon indices of each region

  int Index(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh->decodePolyId(ref, salt, it, ip);
    return it == 0 && ip < refs.size() ? static_cast<int>(ip) : -1;
  }
  int RegionOf(dtPolyRef ref) const {
    const int i = mesh && ref ? Index(ref) : -1;
    return i >= 0 ? region[static_cast<std::size_t>(i)] : -1;
  }

  // dtQueryFilter::passFilter is not exported by this build of Detour.
  bool Passes(const dtPoly& p) const {
    return (p.flags & filter.getIncludeFlags()) != 0 && (p.flags & filter.getExcludeFlags()) == 0;
  }

  void FindRegions() {
    refs.clear();
    region.clear();
    regions.clear();
    const dtNavMesh& m = *mesh;
    const dtMeshTile* tile = m.getTile(0);
    if (!tile || !tile->header) return;
    const int n = tile->header->polyCount;
    const dtPolyRef base = m.getPolyRefBase(tile);
    refs.resize(static_cast<std::size_t>(n));
    region.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) refs[static_cast<std::size_t>(i)] = base | static_cast<dtPolyRef>(i);
    std::vector<int> stack;
    for (int seed = 0; seed < n; ++seed) {
      const dtPoly& sp = tile->polys[seed];
      if (region[static_cast<std::size_t>(seed)] >= 0 || sp.getType() == DT_POLYTYPE_OFFMESH_CONNECTION || !Passes(sp))
        continue;
      const int id = static_cast<int>(regions.size());
      regions.emplace_back();
      region[static_cast<std::size_t>(seed)] = id;
      stack.assign(1, seed);
      while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        regions.back().push_back(i);
        const dtPoly& poly = tile->polys[i];
        for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
          const dtPolyRef nref = tile->links[k].ref;
          const int j = Index(nref);
          if (j < 0 || region[static_cast<std::size_t>(j)] >= 0) continue;
          const dtPoly& np = tile->polys[j];
          if (np.getType() == DT_POLYTYPE_OFFMESH_CONNECTION || !Passes(np)) continue;
          region[static_cast<std::size_t>(j)] = id;
          stack.push_back(j);
        }
      }
    }
  }

  // The point of the region nearest to p.
  bool NearestInRegion(int id, const Vec3& p, dtPolyRef& ref, Vec3& out) const {
    if (id < 0 || id >= static_cast<int>(regions.size())) return false;
    float best = kInf;
    for (int i : regions[static_cast<std::size_t>(id)]) {
      Vec3 c;
      if (dtStatusFailed(query->closestPointOnPoly(refs[static_cast<std::size_t>(i)], &p.x, &c.x, nullptr))) continue;
      const float d = glm::dot(c - p, c - p);
      if (d < best) {
        best = d;
        ref = refs[static_cast<std::size_t>(i)];
        out = c;
      }
    }
    return best < kInf;
  }

  // Snaps `to` onto the mesh, and when that lies in another region than `fromRef`, moves it to
  // the nearest point of fromRef's region instead. True when it had to (the goal is unreachable).
  bool Reachable(dtPolyRef fromRef, const Vec3& to, dtPolyRef& ref, Vec3& out) const {
    const int from = RegionOf(fromRef);
    if (from < 0 || RegionOf(ref) == from) return false;
    return NearestInRegion(from, to, ref, out);
  }

  void CreateCrowd(int agents, float maxRadius, Logger& log) {
    if (crowd) dtFreeCrowd(crowd);
    capacity = std::max(16, agents);
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, maxRadius, mesh)) {
      if (crowd) dtFreeCrowd(crowd);
      crowd = nullptr;
      capacity = 0;
      log.Error("navigation: could not create the crowd for " + std::to_string(agents) + " agents");
      return;
    }
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
      p.adaptiveDivs = divs[i];
      p.adaptiveRings = rings[i];
      p.adaptiveDepth = depth[i];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
    crowd->getEditableFilter(0)->setIncludeFlags(1);
    crowd->getEditableFilter(0)->setExcludeFlags(0);
  }
};

NavWorld::NavWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()), madeRunning_(scene.started()) {}

NavWorld::~NavWorld() {
  ForEachAgent([](NavAgent& a) {
    a.world_ = nullptr;
    a.crowdIndex_ = -1;
  });
}

// The scene's registry lists an agent as soon as it is live in the scene; this world takes it
// in OnEnable or, kept across a load, in OnMovedScene. Between the two (while a moved tree
// hears of its move) it is still in its old world's crowd, and this one leaves it alone.
template <class F>
void NavWorld::ForEachAgent(F&& f) {
  for (NavAgent* a : scene_.Live<NavAgent>())
    if (a->world_ == this) f(*a);
}

float NavWorld::MaxAgentRadius() {
  float r = impl_->settings.agentRadius;
  ForEachAgent([&](NavAgent& a) { r = std::max(r, a.radius()); });
  return std::max(r, 0.1f);
}

bool NavWorld::hasMesh() const { return impl_->mesh != nullptr; }

void NavWorld::OnSceneStarted() {
  if (madeRunning_) {
    madeRunning_ = false;
    return;
  }
  LiveRegistry& live = scene_.registry();
  if (live.Count<NavSource>() > 0 || live.Count<NavAgent>() > 0) Refresh();
}

bool NavWorld::Refresh() {
  if (dirty_) Bake();
  return impl_->mesh != nullptr;
}

// Boxes that go live, stop or change mark the world dirty themselves; moving is seen here.
bool NavWorld::SourcesMoved() {
  for (const NavSource* s : scene_.Live<NavSource>())
    if (Signature(*s) != s->bakedSignature_) return true;
  return false;
}

void NavWorld::Bake() {
  const auto start = std::chrono::steady_clock::now();
  dirty_ = false;
  ++bakeCount_;

  NavBakeInput input;
  // A disabled one is not live and so not listed: the defaults hold.
  if (const NavSettings* ns = scene_.registry().First<NavSettings>()) {
    std::string problems;
    input.settings = ns->settings().Sanitized(problems);
    if (!problems.empty()) scene_.log().Error("NavSettings on '" + ns->name() + "': unusable " + problems);
  }
  for (NavSource* s : scene_.Live<NavSource>()) {
    (s->walkable() ? input.walkables : input.obstacles).push_back({s->BoxToWorld(), s->object().name()});
    s->bakedSignature_ = Signature(*s);
  }

  // Agents go back onto the new mesh below, from wherever they stand.
  ForEachAgent([](NavAgent& a) { a.crowdIndex_ = -1; });
  impl_->Free();

  NavBakeResult r = BakeNavMesh(input);
  report_ = NavBakeReport{};
  report_.walkables = static_cast<int>(input.walkables.size());
  report_.obstacles = static_cast<int>(input.obstacles.size());
  report_.cellsX = r.cellsX;
  report_.cellsZ = r.cellsZ;
  if (!r.warning.empty()) scene_.log().Warning("navmesh: " + r.warning);
  if (r.mesh) {
    impl_->mesh = r.mesh;
    impl_->bmin = r.boundsMin;
    impl_->bmax = r.boundsMax;
    impl_->settings = input.settings;
    impl_->query = dtAllocNavMeshQuery();
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, kQueryNodes))) {
      impl_->Free();
      r.error = "initialising the mesh query failed";
    } else {
      impl_->FindRegions();
    }
  }
  report_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!impl_->mesh) {
    report_.error = r.error;
    const std::string line =
        "navmesh not baked in scene '" + scene_.name() + "': " + r.error + "; navigation agents stay put";
    if (r.badInput)
      scene_.log().Error(line);
    else
      scene_.log().Warning(line);
    return;
  }
  report_.hasMesh = true;
  report_.polygons = r.polygons;

  int agents = 0;
  ForEachAgent([&](NavAgent&) { ++agents; });
  impl_->CreateCrowd(agents * 2, MaxAgentRadius(), scene_.log());
  ForEachAgent([&](NavAgent& a) { Place(a, a.transform().position() - Vec3(0.0f, a.baseOffset(), 0.0f)); });
  report_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  char line[200];
  std::snprintf(
      line, sizeof line, "navmesh baked in %.1f ms: %d polygons from %d walkable and %d obstacle boxes (%dx%d cells)",
      report_.milliseconds, report_.polygons, report_.walkables, report_.obstacles, report_.cellsX, report_.cellsZ);
  scene_.log().Info(line);
}

void NavWorld::GrowCrowd() {
  const float maxRadius = MaxAgentRadius();
  const int capacity = impl_->capacity * 2;
  std::vector<NavAgent*> placed;
  ForEachAgent([&](NavAgent& a) {
    if (a.crowdIndex_ < 0) return;
    placed.push_back(&a);
    a.crowdIndex_ = -1;
  });
  impl_->CreateCrowd(capacity, maxRadius, scene_.log());
  for (NavAgent* a : placed) {
    if (!AddToCrowd(*a, a->position_, a->polyRef_)) continue;
    if (a->hasDestination_ && !a->arrived_) RequestTarget(*a);
  }
}

bool NavWorld::AddToCrowd(NavAgent& a, const Vec3& point, std::uint32_t ref) {
  if (!impl_->crowd) return false;
  const dtCrowdAgentParams params = MakeParams(a);
  int idx = impl_->crowd->addAgent(&point.x, &params);
  if (idx < 0) {
    GrowCrowd();
    if (!impl_->crowd) return false;
    idx = impl_->crowd->addAgent(&point.x, &params);
    if (idx < 0) return false;
  }
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(idx);
  // Exactly where we snapped it, on the polygon we found.
  ag->corridor.reset(ref, &point.x);
  dtVcopy(ag->npos, &point.x);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  a.crowdIndex_ = idx;
  a.polyRef_ = ref;
  a.paramsDirty_ = false;
  return true;
}

void NavWorld::RemoveFromCrowd(NavAgent& a) {
  if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
}

bool NavWorld::Place(NavAgent& a, const Vec3& point) {
  dtPolyRef ref = 0;
  Vec3 p;
  if (!impl_->Snap(point, AgentExtents(a), ref, p)) return false;
  if (!AddToCrowd(a, p, ref)) return false;
  a.position_ = a.stageStart_ = p;
  a.velocity_ = Vec3(0.0f);
  WriteTransform(a);
  if (a.hasDestination_ && !a.arrived_) RequestTarget(a);
  return true;
}

bool NavWorld::EnsurePlaced(NavAgent& a) {
  if (!Refresh()) return false;
  const Vec3 at = a.transform().position();
  if (a.crowdIndex_ >= 0) {
    if (glm::dot(at - a.written_, at - a.written_) <= kMovedEpsilon * kMovedEpsilon) return true;
    RemoveFromCrowd(a);  // someone else moved the object: carry on from there
  }
  return Place(a, at - Vec3(0.0f, a.baseOffset(), 0.0f));
}

void NavWorld::RequestTarget(NavAgent& a) {
  dtPolyRef ref = 0;
  Vec3 p;
  a.arrived_ = false;
  a.unreachable_ = false;
  if (impl_->Snap(a.requested_, AgentExtents(a), ref, p))
    a.unreachable_ = impl_->Reachable(a.polyRef_, a.requested_, ref, p);
  if (!ref || !impl_->crowd->requestMoveTarget(a.crowdIndex_, ref, &p.x)) {
    a.status_ = NavPathStatus::Failed;
    a.remaining_ = kInf;
    return;
  }
  a.destination_ = p;
  a.status_ = NavPathStatus::Pending;
  a.remaining_ = kInf;
}

void NavWorld::WriteTransform(NavAgent& a) {
  Transform& t = a.transform();
  const Vec3 p = a.position_ + Vec3(0.0f, a.baseOffset(), 0.0f);
  t.SetPosition(p);
  a.written_ = t.parent() ? t.position() : p;
}

// Avoidance treats the mesh border as a wall to steer clear of, so an agent whose goal
// lies on the border (a part by a wall, the nearest point of an unreachable spot) would
// creep and circle short of it for ever: close to the goal it just walks in.
static void SetAvoidanceNow(const NavAgent& a, dtCrowdAgent& ag, bool nearGoal) {
  const bool on = a.avoidance() && !nearGoal;
  if (on)
    ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  else
    ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
}

void NavWorld::UpdatePathState(NavAgent& a) {
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
  SetAvoidanceNow(a, *ag, false);
  if (!a.hasDestination_ || a.arrived_) {
    a.status_ = NavPathStatus::None;
    return;
  }
  const bool following =
      ag->targetState == DT_CROWDAGENT_TARGET_VALID || (ag->targetReplan && ag->corridor.getPathCount() > 0);
  if (!following) {
    a.status_ = ag->targetState == DT_CROWDAGENT_TARGET_FAILED ? NavPathStatus::Failed
                : ag->targetState == DT_CROWDAGENT_TARGET_NONE ? NavPathStatus::None
                                                               : NavPathStatus::Pending;
    a.remaining_ = a.status_ == NavPathStatus::None ? 0.0f : kInf;
    return;
  }
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  const int n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, impl_->query, &impl_->filter);
  Vec3 prev = a.position_;
  float d = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    d += glm::distance(prev, c);
    prev = c;
  }
  if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
    const float* t = ag->corridor.getTarget();
    d += glm::distance(prev, Vec3(t[0], t[1], t[2]));
  }
  a.remaining_ = d;
  a.status_ = ag->partial || a.unreachable_ ? NavPathStatus::Partial : NavPathStatus::Complete;
  SetAvoidanceNow(a, *ag, d < std::max(a.radius() * 4.0f, kAvoidanceOffNearGoal));
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && d <= std::max(a.stoppingDistance(), kArriveDistance)) {
    impl_->crowd->resetMoveTarget(a.crowdIndex_);
    a.arrived_ = true;
    a.status_ = NavPathStatus::None;
  }
}

void NavWorld::AgentStage(float dt) {
  if (!dirty_ && SourcesMoved()) dirty_ = true;
  if (scene_.registry().Count<NavAgent>() == 0 || !Refresh() || !impl_->crowd) return;

  for (NavAgent* agent : scene_.Live<NavAgent>()) {
    NavAgent& a = *agent;
    if (a.world_ != this || !EnsurePlaced(a)) continue;  // may grow the crowd: look it up afresh below
    dtCrowd& crowd = *impl_->crowd;
    if (a.paramsDirty_) {
      const dtCrowdAgentParams params = MakeParams(a);
      crowd.updateAgentParameters(a.crowdIndex_, &params);
      a.paramsDirty_ = false;
    }
    if (a.moved_ && dt > 0.0f) {
      // Stepped directly this frame: others see it moving, but the crowd does not move it.
      dtCrowdAgent* ag = crowd.getEditableAgent(a.crowdIndex_);
      const Vec3 v = (a.position_ - a.stageStart_) / dt;
      dtVcopy(ag->vel, &v.x);
      dtVcopy(ag->dvel, &v.x);
      dtVcopy(ag->nvel, &v.x);
    }
  }
  dtCrowd& crowd = *impl_->crowd;
  if (dt > 0.0f) crowd.update(dt, nullptr);

  for (NavAgent* agent : scene_.Live<NavAgent>()) {
    NavAgent& a = *agent;
    if (a.world_ != this || a.crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd.getEditableAgent(a.crowdIndex_);
    const bool moved = a.moved_;
    if (moved) {
      // Undo what the crowd did to a directly stepped agent.
      if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        ag->corridor.reset(a.polyRef_, &a.position_.x);
      else
        ag->corridor.movePosition(&a.position_.x, impl_->query, &impl_->filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
      a.velocity_ = dt > 0.0f ? (a.position_ - a.stageStart_) / dt : Vec3(0.0f);
      // A stepped agent does not coast on in a frame without a step.
      dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
      dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
      dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
    } else {
      a.velocity_ = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    }
    a.position_ = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    a.polyRef_ = ag->corridor.getFirstPoly();
    UpdatePathState(a);
    WriteTransform(a);
    if (!moved && a.updateRotation() && a.angularSpeed() > 0.0f && dt > 0.0f) {
      const Vec3 flat(a.velocity_.x, 0.0f, a.velocity_.z);
      if (glm::dot(flat, flat) > 0.01f) {
        Transform& t = a.transform();
        t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), glm::radians(a.angularSpeed() * dt)));
      }
    }
    a.stageStart_ = a.position_;
    a.moved_ = false;
  }
}

void NavWorld::AddAgent(NavAgent& a) {
  if (a.world_ == this) return;
  a.world_ = this;
  a.crowdIndex_ = -1;
  a.moved_ = false;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavPathStatus::None;
  a.remaining_ = 0.0f;
  a.velocity_ = Vec3(0.0f);
  // With a mesh ready the agent stands on it at once; otherwise at the first use or update.
  if (!dirty_ && impl_->mesh) Place(a, a.transform().position() - Vec3(0.0f, a.baseOffset(), 0.0f));
}

void NavWorld::TakeAgent(NavAgent& a) {
  if (a.world_ == this) return;
  if (a.world_) a.world_->RemoveFromCrowd(a);
  a.world_ = this;
  a.crowdIndex_ = -1;
  a.moved_ = false;
  a.velocity_ = Vec3(0.0f);
  // Its path lay on the old mesh: planned again on this one once the agent stands on it.
  if (a.hasDestination_ && !a.arrived_) {
    a.status_ = NavPathStatus::Pending;
    a.remaining_ = kInf;
  }
  // Placed at its next use, not now: the floor it stands on may be kept across loads just
  // after it, and this world's mesh may not hold that floor yet.
}

void NavWorld::RemoveAgent(NavAgent& a) {
  RemoveFromCrowd(a);
  a.world_ = nullptr;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.moved_ = false;
  a.status_ = NavPathStatus::None;
  a.remaining_ = 0.0f;
  a.velocity_ = Vec3(0.0f);
}

void NavWorld::MoveAgent(NavAgent& a, const Vec3& d) {
  if (!Finite(d)) {
    scene_.log().Error("NavAgent.Move on '" + a.name() + "': the displacement is not a finite vector");
    return;
  }
  if (!EnsurePlaced(a)) return;
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  const int steps = std::clamp(static_cast<int>(std::ceil(length / kMaxStep)), 1, kMaxSubsteps);
  const Vec3 step = d / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    const float* at = ag->corridor.getPos();
    const Vec3 target = Vec3(at[0], at[1], at[2]) + step;
    if (!ag->corridor.movePosition(&target.x, impl_->query, &impl_->filter)) break;
  }
  dtVcopy(ag->npos, ag->corridor.getPos());
  a.position_ = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
  a.polyRef_ = ag->corridor.getFirstPoly();
  a.moved_ = true;
  WriteTransform(a);
}

bool NavWorld::SetAgentDestination(NavAgent& a, const Vec3& point) {
  if (!Finite(point)) {
    scene_.log().Error("NavAgent.SetDestination on '" + a.name() + "': the point is not a finite vector");
    return false;
  }
  if (!EnsurePlaced(a)) return false;
  a.requested_ = point;
  a.hasDestination_ = true;
  RequestTarget(a);
  return a.status_ != NavPathStatus::Failed;
}

void NavWorld::ResetAgentPath(NavAgent& a) {
  if (a.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(a.crowdIndex_);
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.status_ = NavPathStatus::None;
  a.remaining_ = 0.0f;
}

bool NavWorld::WarpAgent(NavAgent& a, const Vec3& point) {
  if (!Finite(point)) {
    scene_.log().Error("NavAgent.Warp on '" + a.name() + "': the point is not a finite vector");
    return false;
  }
  if (!Refresh()) return false;
  RemoveFromCrowd(a);
  return Place(a, point);
}

bool NavWorld::NearestForAgent(const NavAgent& a, const Vec3& point, Vec3& out) {
  if (!Refresh()) return false;
  dtPolyRef ref = 0;
  return impl_->Snap(point, AgentExtents(a), ref, out);
}

bool NavWorld::SamplePosition(const Vec3& point, float maxDistance, NavHit& out) {
  if (!Finite(point) || !(maxDistance >= 0.0f)) {
    scene_.log().Error("SamplePosition: needs a finite point and a distance of 0 or more");
    return false;
  }
  if (!Refresh()) return false;
  dtPolyRef ref = 0;
  Vec3 p;
  if (!impl_->Nearest(point, Vec3(std::min(maxDistance, 1e6f)), ref, p)) return false;
  const float d = glm::distance(point, p);
  if (d > maxDistance) return false;
  out.position = p;
  out.distance = d;
  return true;
}

template <class Corners>
NavPathStatus NavWorld::Plan(const Vec3& from, const Vec3& to, Corners& corners) {
  corners.clear();
  if (!Finite(from) || !Finite(to)) {
    scene_.log().Error("NavWorld.FindPath: needs finite points");
    return NavPathStatus::Failed;
  }
  if (!Refresh()) return NavPathStatus::Failed;
  const Impl& m = *impl_;
  const Vec3 half(std::max(m.settings.agentRadius * 2.0f, 0.5f), std::max(m.settings.agentHeight, 2.0f),
                  std::max(m.settings.agentRadius * 2.0f, 0.5f));
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 s, e;
  if (!m.Snap(from, half, startRef, s) || !m.Snap(to, half, endRef, e)) return NavPathStatus::Failed;
  const bool unreachable = m.Reachable(startRef, to, endRef, e);
  dtPolyRef path[kMaxPath];
  int n = 0;
  if (dtStatusFailed(m.query->findPath(startRef, endRef, &s.x, &e.x, &m.filter, path, &n, kMaxPath)) || n == 0)
    return NavPathStatus::Failed;
  const bool partial = unreachable || path[n - 1] != endRef;
  if (partial) m.query->closestPointOnPoly(path[n - 1], &e.x, &e.x, nullptr);
  float points[kMaxPath * 3];
  int count = 0;
  if (dtStatusFailed(m.query->findStraightPath(&s.x, &e.x, path, n, points, nullptr, nullptr, &count, kMaxPath)))
    return NavPathStatus::Failed;
  for (int i = 0; i < count; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

NavPathStatus NavWorld::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  return Plan(from, to, corners);
}

NavPathStatus NavWorld::FindPath(const Vec3& from, const Vec3& to, Path& corners) { return Plan(from, to, corners); }

void NavWorld::GetTriangles(std::vector<Vec3>& out) {
  out.clear();
  if (!Refresh()) return;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          const float* v = t[k] < poly.vertCount ? &tile->verts[poly.verts[t[k]] * 3]
                                                 : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
}

bool SamplePosition(Engine& engine, const Vec3& point, float maxDistance, NavHit& out) {
  return engine.scene().Module<NavWorld>().SamplePosition(point, maxDistance, out);
}

}  // namespace eng
