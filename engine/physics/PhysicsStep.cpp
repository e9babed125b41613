// One fixed step, and the poses it leaves written back to transforms (interpolated for
// rendering where asked).
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::BodyState;
using physics_detail::Pose;

void PhysicsWorld::Impl::Step(float step) {
  Sync(true);
  stepping = true;
  world->stepSimulation(step, 0, step);
  stepping = false;
  boundsLag = true;
  AfterStep();
  Gather();
  Deliver();
}

void PhysicsWorld::Impl::AfterStep() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    const Pose p = physics_detail::ObjectPose(b.rb->getWorldTransform(), b.com);
    b.prev = b.cur;
    if (p == b.cur && !b.showing) continue;  // asleep or at rest: the transform already shows it
    b.cur = p;
    b.showing = false;
    WriteBack(b, p);
  }
  for (auto& s : colliders) {
    if (!s->woken) continue;
    s->woken = false;
    if (s->single && !s->owner) s->single->forceActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::Impl::WriteBack(BodyState& b, const Pose& p) {
  Transform& t = b.object->transform();
  t.SetPositionAndRotation(p.position, p.rotation);
  b.sig = t.ChainVersion();
}

void PhysicsWorld::Impl::Render(float alpha) {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.inWorld || b.kinematic || !b.hasPose || !b.component->interpolate()) continue;
    Transform& t = b.object->transform();
    if (t.ChainVersion() != b.sig) continue;  // game code moved it: the next step takes that pose
    const Pose p{Lerp(b.prev.position, b.cur.position, alpha),
                 glm::normalize(Slerp(b.prev.rotation, b.cur.rotation, alpha))};
    if (p == (b.showing ? b.shown : b.cur)) continue;
    WriteBack(b, p);
    b.shown = p;
    b.showing = true;
  }
}

}  // namespace eng
