#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace eng {

// Made with the object, so a behaviour's first routines do not grow the list mid-level.
Behaviour::Behaviour() { routines_.reserve(4); }

Behaviour::~Behaviour() {
  for (auto& r : routines_) {
    r.status->running = false;
    r.handle.destroy();
  }
}

void Behaviour::BecameLive() {
  Engine* engine = enginePtr();
  if (!started_ && !startQueued_ && engine) {
    startQueued_ = true;
    engine->QueueStart(*this);
  }
}

void Behaviour::StoppedLive() { StopAllRoutines(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!IsLive()) {
    log().Warning("cannot start a routine on " + TypeName() + " of '" + name() + "': it is not active");
    h.destroy();
    return {};
  }
  Engine* engine = enginePtr();
  h.promise().clock = engine ? &engine->time() : nullptr;
  const std::uint64_t id = nextRoutineId_++;
  auto status = std::allocate_shared<RoutineStatus>(PoolAllocator<RoutineStatus>{});
  routines_.push_back({id, h, status, false, false});
  StepById(id);
  return RoutineHandle(status);
}

void Behaviour::StopAllRoutines() {
  // A routine that is running right now (it called this, directly or not) cannot be
  // destroyed under its own feet: it ends as soon as it suspends.
  for (auto it = routines_.begin(); it != routines_.end();) {
    if (it->inStep) {
      it->stopAfterStep = true;
      ++it;
      continue;
    }
    it->status->running = false;
    it->handle.destroy();
    it = routines_.erase(it);
  }
}

Behaviour::Running* Behaviour::FindRoutine(std::uint64_t id) {
  // Ids grow in list order.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const Running& x, std::uint64_t v) { return x.id < v; });
  return it != routines_.end() && it->id == id ? &*it : nullptr;
}

void Behaviour::StepById(std::uint64_t id) {
  Running* r = FindRoutine(id);
  if (!r || r->inStep) return;
  Routine::Handle h = r->handle;
  r->inStep = true;
  h.promise().wait = WaitKind::None;
  h.resume();
  r = FindRoutine(id);  // the list may have grown during the step
  r->inStep = false;
  auto& p = h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      Engine::ReportError(*this, "routine", e.what());
    } catch (...) {
      Engine::ReportError(*this, "routine", "unknown error");
    }
  }
  if (h.done() || p.error || r->stopAfterStep) {
    r->status->running = false;
    h.destroy();
    routines_.erase(std::find_if(routines_.begin(), routines_.end(), [id](auto& x) { return x.id == id; }));
  }
}

void Behaviour::ResumeRoutines(WaitKind stage) {
  if (routines_.empty()) return;
  // Routines started during this pass already ran their first step: they wait for the next.
  // Ids grow in list order and steps only append or erase, so the next one to visit is the
  // first with a larger id: no copy of the list is needed.
  const std::uint64_t last = nextRoutineId_ - 1;
  Engine* engine = enginePtr();
  const Time* clock = engine ? &engine->time() : nullptr;
  const std::int64_t frame = detail::FrameCount(clock);
  auto visit = [&](std::uint64_t id) {
    Running* r = FindRoutine(id);
    if (!r || r->inStep) return;
    auto& p = r->handle.promise();
    bool due = false;
    if (stage == WaitKind::PhysicsStep) {
      due = p.wait == WaitKind::PhysicsStep && detail::PhysicsStepCount(clock) > p.after;
    } else if (frame > p.after) {
      constexpr double kSlack = 1e-6;  // frame times summed in floating point
      switch (p.wait) {
        case WaitKind::Frame: due = true; break;
        case WaitKind::Seconds: due = detail::NowScaled(clock) >= p.wakeAt - kSlack; break;
        case WaitKind::SecondsUnscaled: due = detail::NowUnscaled(clock) >= p.wakeAt - kSlack; break;
        case WaitKind::Until: {
          bool ok = false;
          const bool fine = Engine::Guard(*this, "routine condition", [&] { ok = p.until(); });
          if (!fine) {
            // A failing condition ends its routine.
            r->status->running = false;
            r->handle.destroy();
            routines_.erase(std::find_if(routines_.begin(), routines_.end(), [id](auto& x) { return x.id == id; }));
            return;
          }
          due = ok;
          break;
        }
        default: break;
      }
    }
    if (due) StepById(id);
  };
  for (std::uint64_t id = routines_.front().id; id <= last;) {
    visit(id);
    if (!IsLive() && routines_.empty()) return;
    auto next = std::upper_bound(routines_.begin(), routines_.end(), id,
                                 [](std::uint64_t v, const Running& x) { return v < x.id; });
    if (next == routines_.end()) return;
    id = next->id;
  }
}

}  // namespace eng
