// Contact begins and trigger entries: gathered from Bullet's manifolds after the step, handed
// to behaviours once the step is over.
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::ColliderState;
using physics_detail::PairEntry;
using physics_detail::PendingDestroy;
using physics_detail::PendingEvent;
using physics_detail::ProxyInfo;
using physics_detail::ToVec;

// Finds which collider a contact point belongs to: a standalone one comes straight from the proxy,
// a body's through the child index in its compound. Null means the point cannot be assigned, and
// callers skip it.
ColliderState* PhysicsWorld::Impl::Resolve(const ProxyInfo& info, int childIndex) const {
  if (info.collider) return info.collider;
  if (!info.body || !info.body->compound) return nullptr;
  const btCompoundShape& cs = *info.body->compound;
  if (childIndex < 0 || childIndex >= cs.getNumChildShapes()) {
    // An index out of range is still unambiguous when the compound has a single child; with
    // several, no guess is made.
    if (cs.getNumChildShapes() != 1) return nullptr;
    childIndex = 0;
  }
  return static_cast<ColliderState*>(cs.getChildShape(childIndex)->getUserPointer());
}

// Touching pairs from this step's manifolds, against the pairs that touched before: a pair
// begins when a point reaches distance 0 and lasts while Bullet keeps any point for it, so a
// resting contact that jitters around 0 does not begin again and again.
void PhysicsWorld::Impl::Gather() {
  pairs.clear();
  events.clear();
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    // Bullet can keep a manifold for objects whose bounds overlap but which have no contact
    // points.
    if (n == 0) continue;
    auto* p0 = static_cast<const ProxyInfo*>(m->getBody0()->getUserPointer());
    auto* p1 = static_cast<const ProxyInfo*>(m->getBody1()->getUserPointer());
    if (!p0 || !p1) continue;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderState* c0 = Resolve(*p0, pt.m_index0);
      ColliderState* c1 = Resolve(*p1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower id always comes first, so a pair has one key whichever way round Bullet lists
      // it: ids 7 and 3 give 3 in the high half and 7 in the low half, as do 3 and 7.
      const bool aIsBody0 = c0->id < c1->id;
      ColliderState* a = aIsBody0 ? c0 : c1;
      ColliderState* b = aIsBody0 ? c1 : c0;
      const std::uint64_t key = (static_cast<std::uint64_t>(a->id) << 32) | b->id;
      const bool touching = pt.getDistance() <= 0.0f;
      // Consecutive points of the same pair in one manifold share an entry, which counts as
      // touching if any of them does.
      if (!pairs.empty() && pairs.back().key == key && pairs.back().m == m) {
        pairs.back().touching |= touching;
        continue;
      }
      pairs.push_back({key, i, a, b, m, aIsBody0, touching});
    }
  }
  // Sorting puts entries of one pair side by side, even from different manifolds, for the grouping
  // below. It also makes nextActive come out in ascending order, which the binary search needs on
  // the next step.
  std::sort(pairs.begin(), pairs.end(), [](const PairEntry& x, const PairEntry& y) {
    return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
  });
  nextActive.clear();
  for (std::size_t i = 0; i < pairs.size();) {
    std::size_t j = i;
    bool touching = false;
    while (j < pairs.size() && pairs[j].key == pairs[i].key) touching |= pairs[j++].touching;
    const std::uint64_t key = pairs[i].key;
    const bool was = std::binary_search(active.begin(), active.end(), key);
    // With closest distances of 0.01, -0.002 and 0.01 over three steps, the pair is absent,
    // begins, then stays without a new event. The key is kept even when the layers do not collide,
    // so allowing them later does not start an event for a pair already touching.
    if (was || touching) nextActive.push_back(key);
    ColliderState& a = *pairs[i].a;
    ColliderState& b = *pairs[i].b;
    if (!was && touching && LayersCollide(a.layer, b.layer)) {
      PendingEvent& e = events.emplace_back();
      e.trigger = a.trigger || b.trigger;
      e.a = a.component;
      e.b = b.component;
      e.bodyA = a.owner ? a.owner->component : nullptr;
      e.bodyB = b.owner ? b.owner->component : nullptr;
      e.layerA = a.layer;
      e.layerB = b.layer;
      for (std::size_t k = i; k < j && e.pointCount < Contact::kMaxPoints; ++k) {
        const PairEntry& pe = pairs[k];
        const btPersistentManifold& m = *pe.m;
        auto* p0 = static_cast<const ProxyInfo*>(m.getBody0()->getUserPointer());
        auto* p1 = static_cast<const ProxyInfo*>(m.getBody1()->getUserPointer());
        for (int q = 0; q < m.getNumContacts() && e.pointCount < Contact::kMaxPoints; ++q) {
          const btManifoldPoint& pt = m.getContactPoint(q);
          ColliderState* c0 = Resolve(*p0, pt.m_index0);
          ColliderState* c1 = Resolve(*p1, pt.m_index1);
          // A manifold between compounds can also hold points of other child colliders, which
          // belong to other pairs.
          if (!((c0 == &a && c1 == &b) || (c0 == &b && c1 == &a))) continue;
          auto& out = e.points[static_cast<std::size_t>(e.pointCount++)];
          const bool aFirst = c0 == &a;
          out.onA = ToVec(aFirst ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
          out.onB = ToVec(aFirst ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
          // Bullet's normal points from its body B towards its body A; it is flipped when our a is
          // Bullet's B, so the stored one runs from b towards a.
          out.normal = aFirst ? ToVec(pt.m_normalWorldOnB) : -ToVec(pt.m_normalWorldOnB);
          out.distance = pt.getDistance();
        }
      }
    }
    i = j;
  }
  // Swapping keeps the capacity of both vectors for the next step.
  active.swap(nextActive);
}

namespace {
bool InPlay(const Collider& c) { return c.IsLive() && !c.IsDestroyPending() && !PendingDestroy(c.transform()); }
}  // namespace

void PhysicsWorld::Impl::Deliver() {
  // Callbacks may add, remove, move or destroy anything: events hold weak references only.
  for (std::size_t i = 0; i < events.size(); ++i) {
    DeliverSide(events[i], true);
    DeliverSide(events[i], false);
  }
  events.clear();
}

void PhysicsWorld::Impl::DeliverSide(const PendingEvent& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  // The callbacks of earlier events, or of side A of this one, may have destroyed or disabled
  // either collider.
  if (!self || !other || !InPlay(*self) || !InPlay(*other)) return;
  RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).Get();

  // Receivers are collected before any callback runs, as a callback may change the component lists
  // walked here.
  receivers.clear();
  auto collect = [&](SceneObject& o) {
    for (auto& comp : o.components())
      if (auto* beh = dynamic_cast<Behaviour*>(comp.get()); beh && beh->IsLive()) receivers.emplace_back(beh);
  };
  collect(self->object());
  // A body's object also hears of contacts on colliders below it; the comparison keeps behaviours
  // from being called twice when both sit on one object.
  if (selfBody && &selfBody->object() != &self->object()) collect(selfBody->object());
  if (receivers.empty()) return;

  Contact contact;
  if (!e.trigger) {
    contact.collider = self;
    contact.other = other;
    contact.otherObject = &other->object();
    // Layers come from the time of gathering, so a callback that changes a layer does not alter
    // what later receivers see.
    contact.otherLayer = sideA ? e.layerB : e.layerA;
    contact.otherBody = sideA ? e.bodyB : e.bodyA;
    contact.pointCount = e.pointCount;
    for (int k = 0; k < e.pointCount; ++k) {
      const auto& p = e.points[static_cast<std::size_t>(k)];
      auto& out = contact.points[static_cast<std::size_t>(k)];
      // Each side gets the point on the other's surface and a normal towards itself: a stored
      // normal of (0, 1, 0) reaches side A unchanged and side B as (0, -1, 0).
      out.point = sideA ? p.onB : p.onA;
      out.normal = sideA ? p.normal : -p.normal;
      out.separation = p.distance;
    }
  }
  for (auto& ref : receivers) {
    Behaviour* beh = ref.Get();
    // An earlier receiver may have removed or disabled this one; the others still get their call.
    if (!beh || !beh->IsLive()) continue;
    Collider* s = (sideA ? e.a : e.b).Get();
    Collider* o = (sideA ? e.b : e.a).Get();
    if (!s || !o || !InPlay(*s) || !InPlay(*o)) break;  // an earlier callback took one of them away
    if (e.trigger)
      Engine::Guard(*beh, "OnTriggerEnter", [&] { beh->OnTriggerEnter(*o); });
    else
      Engine::Guard(*beh, "OnContact", [&] { beh->OnContact(contact); });
  }
}

}  // namespace eng
