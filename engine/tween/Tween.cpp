/*
 * Animates properties over time: a factory packs a getter, a setter and a blend into a tween, the
 * TweenSystem of the target's engine takes ownership, and the returned builder sets its options.
 * Each frame Advance uses up the delay, captures the start value once, eases the time fraction and
 * writes the blended value. Ending a tween only marks it finished, and the sweep at the end of
 * Advance frees it, so callbacks may kill or add tweens during a pass. A builder holds a raw
 * pointer and must not outlive that sweep; a TweenHandle holds an id and may.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {
namespace {
// The engine a tween's target lives in: tweens run with that engine's frames.
Engine* EngineOf(const Object& target) {
  if (const auto* so = dynamic_cast<const SceneObject*>(&target)) return so->scene().engine();
  if (const auto* c = dynamic_cast<const Component*>(&target)) return c->enginePtr();
  return nullptr;
}
// Throws when the target belongs to no engine, since nothing would ever advance the tween.
TweenSystem& SystemFor(const Object& target) {
  Engine* e = EngineOf(target);
  if (!e) throw MissingReference("Engine");
  return e->System<TweenSystem>();
}

template <class V>
detail::ValueTween<V>* Make(const Object& target, TweenGetter<V> get, TweenSetter<V> set, const V& to, float duration,
                            SmallFunction<V(const V&, const V&, float, float)> mix) {
  auto t = std::make_unique<detail::ValueTween<V>>();
  t->target = Ref<Object>(const_cast<Object*>(&target));
  t->get = std::move(get);
  t->set = std::move(set);
  t->mix = std::move(mix);
  t->to = to;
  // A negative duration becomes 0, which Advance finishes on the first step after the delay.
  t->duration = std::max(duration, 0.0f);
  // May throw, but the tween is still owned by the local pointer here and is freed.
  TweenSystem& system = SystemFor(target);
  t->system = &system;
  return system.Add(std::move(t));
}

template <class V>
V Lerp(const V& a, const V& b, float e, float) {
  return a + (b - a) * e;
}
Quat SlerpShortest(const Quat& a, const Quat& b, float e, float) {
  // q and -q are the same rotation, so b is negated when the dot product is negative to turn
  // through the smaller angle.
  return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, e));
}

// The name of the object a tween acts on or is linked to, for messages.
std::string NameOf(const Ref<Object>& ref) {
  const Object* o = ref.Get();
  if (const auto* so = dynamic_cast<const SceneObject*>(o)) return "'" + so->name() + "'";
  if (const auto* c = dynamic_cast<const Component*>(o)) return "'" + c->name() + "'";
  return "a destroyed object";  // the callback itself may have destroyed it
}

// `which` is "update" or "completion".
void Safely(Logger& log, const detail::TweenBase& t, const TweenCallback& f, const char* which) {
  if (!f) return;
  auto report = [&](const char* what) {
    std::string where = NameOf(t.target);
    if (t.hasLink && t.link.Get() != t.target.Get()) where += " (linked to " + NameOf(t.link) + ")";
    log.Error(std::string("tween ") + which + " callback on " + where + ": " + what);
  };
  try {
    f();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown error");
  }
}
}  // namespace

// --- handles and builders ---------------------------------------------------------

bool TweenHandle::IsActive() const {
  // Ids are not reused, so a tween already swept is simply not found; one that is finished but not
  // yet swept also reads as inactive.
  auto* t = system_ && id_ != 0 ? system_->Find(id_) : nullptr;
  return t && !t->finished;
}

void TweenHandle::Kill(bool complete) {
  if (system_ && id_ != 0) system_->Kill(id_, complete);
}

Tweener& Tweener::Delay(float s) {
  t_->delay = std::max(s, 0.0f);
  return *this;
}
Tweener& Tweener::SetEase(Ease e) {
  t_->ease = e;
  return *this;
}
Tweener& Tweener::Loops(int n, bool yoyo) {
  // Any negative count means forever and 0 is raised to 1: Loops(-5) stores -1, Loops(0) stores 1.
  t_->loops = n < 0 ? -1 : std::max(n, 1);
  t_->yoyo = yoyo;
  return *this;
}
Tweener& Tweener::Relative(bool r) {
  t_->relative = r;
  return *this;
}
Tweener& Tweener::Unscaled(bool u) {
  t_->unscaled = u;
  return *this;
}
Tweener& Tweener::WhilePaused(bool on) {
  t_->whilePaused = on;
  if (on) t_->unscaled = true;  // one clock for both kinds of frame
  return *this;
}
Tweener& Tweener::OnUpdate(TweenCallback f) {
  t_->onUpdate = std::move(f);
  return *this;
}
Tweener& Tweener::OnComplete(TweenCallback f) {
  t_->onComplete = std::move(f);
  return *this;
}
Tweener& Tweener::LinkTo(const Object& owner) {
  // The flag tells "never linked" from "the linked owner is gone", as the reference is empty in
  // both cases.
  t_->hasLink = true;
  t_->link = Ref<Object>(const_cast<Object*>(&owner));
  return *this;
}

// --- factories ----------------------------------------------------------------------

ValueTweener<Vec3> TweenPosition(Transform& t, const Vec3& to, float d) {
  // The accessors hold a reference that does not keep the transform alive. They use it unchecked
  // because the system tests TargetAlive before it captures or applies. The start position is read
  // when the tween begins, after its delay, not here.
  Ref<Transform> r(t);
  return Make<Vec3>(
      t, [r] { return r->position(); }, [r](const Vec3& v) { r->SetPosition(v); }, to, d, Lerp<Vec3>);
}
ValueTweener<Vec3> TweenLocalPosition(Transform& t, const Vec3& to, float d) {
  Ref<Transform> r(t);
  return Make<Vec3>(
      t, [r] { return r->localPosition(); }, [r](const Vec3& v) { r->SetLocalPosition(v); }, to, d, Lerp<Vec3>);
}
ValueTweener<Vec3> TweenArc(Transform& t, const Vec3& to, float height, float d) {
  Ref<Transform> r(t);
  return Make<Vec3>(
      t, [r] { return r->position(); }, [r](const Vec3& v) { r->SetPosition(v); }, to, d,
      [height](const Vec3& a, const Vec3& b, float e, float u) {
        // The hop follows linear time, so easing changes the travel but not the arc: with height 2
        // it adds 1.5 at u = 0.25, 2 at 0.5 and nothing at either end.
        return a + (b - a) * e + kUp * (height * 4.0f * u * (1.0f - u));
      });
}
ValueTweener<Quat> TweenRotation(Transform& t, const Quat& to, float d) {
  Ref<Transform> r(t);
  auto* tw = Make<Quat>(
      t, [r] { return r->rotation(); }, [r](const Quat& q) { r->SetRotation(q); }, to, d, SlerpShortest);
  return tw;
}
ValueTweener<Quat> TweenLocalRotation(Transform& t, const Quat& to, float d) {
  Ref<Transform> r(t);
  return Make<Quat>(
      t, [r] { return r->localRotation(); }, [r](const Quat& q) { r->SetLocalRotation(q); }, to, d, SlerpShortest);
}
ValueTweener<Vec3> TweenScale(Transform& t, const Vec3& to, float d) {
  Ref<Transform> r(t);
  return Make<Vec3>(
      t, [r] { return r->localScale(); }, [r](const Vec3& v) { r->SetLocalScale(v); }, to, d, Lerp<Vec3>);
}
ValueTweener<float> TweenLocalAxis(Transform& t, int axis, float to, float d) {
  Ref<Transform> r(t);
  // An axis outside the range is pulled to the nearest one, so 5 acts as 2 (z).
  axis = std::clamp(axis, 0, 2);
  return Make<float>(
      t, [r, axis] { return r->localPosition()[axis]; },
      [r, axis](const float& v) {
        // The position is read afresh on each write, so tweens on the other axes can run at the
        // same time without undoing each other.
        Vec3 p = r->localPosition();
        p[axis] = v;
        r->SetLocalPosition(p);
      },
      to, d, Lerp<float>);
}
ValueTweener<float> TweenFloat(const Object& target, TweenGetter<float> get, TweenSetter<float> set, float to,
                               float d) {
  return Make<float>(target, std::move(get), std::move(set), to, d, Lerp<float>);
}
ValueTweener<Vec3> TweenVec3(const Object& target, TweenGetter<Vec3> get, TweenSetter<Vec3> set, const Vec3& to,
                             float d) {
  return Make<Vec3>(target, std::move(get), std::move(set), to, d, Lerp<Vec3>);
}
ValueTweener<Vec4> TweenVec4(const Object& target, TweenGetter<Vec4> get, TweenSetter<Vec4> set, const Vec4& to,
                             float d) {
  return Make<Vec4>(target, std::move(get), std::move(set), to, d, Lerp<Vec4>);
}

// Returns how many tweens were ended; unlike making a tween, a target without an engine is no
// error here and gives 0.
int KillTweensOf(const Object& target, bool complete) {
  Engine* e = EngineOf(target);
  auto* sys = e ? e->FindSystem<TweenSystem>() : nullptr;
  return sys ? sys->KillTargeting(target, complete) : 0;
}

// --- the system -------------------------------------------------------------------

detail::TweenBase* TweenSystem::Find(std::uint64_t id) const {
  for (auto& t : tweens_)
    if (t->id == id) return t.get();
  return nullptr;
}

void TweenSystem::Finish(detail::TweenBase& t) {
  // Exactly the end value of the last cycle (a yoyo ends where it started).
  if (!t.begun) {
    // A tween completed early, for instance during its delay, has not read its start value yet;
    // without this a relative end would still be the bare offset.
    t.begun = true;
    t.Capture();
  }
  // An even number of yoyo cycles ends at the start: 2 loops finish at 0, 3 at 1. An endless tween
  // completed by Kill goes to its end value.
  const bool backwards = t.yoyo && t.loops > 0 && (t.loops % 2 == 0);
  t.Apply(backwards ? 0.0f : 1.0f, backwards ? 0.0f : 1.0f);
  // Set before the callbacks run, so a callback that kills its own tween meets the early return in
  // Kill instead of finishing it twice.
  t.finished = true;
  Safely(log_, t, t.onUpdate, "update");
  Safely(log_, t, t.onComplete, "completion");
}

void TweenSystem::Kill(std::uint64_t id, bool complete) {
  detail::TweenBase* t = Find(id);
  if (!t || t->finished) return;
  // If the target or the linked owner is gone, the tween ends without a last write and without
  // callbacks.
  if (complete && t->TargetAlive()) Finish(*t);
  t->finished = true;
}

int TweenSystem::KillTargeting(const Object& target, bool complete) {
  int n = 0;
  // Goes by index because a completion callback may add tweens and make the vector reallocate; the
  // tween objects themselves do not move.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto& t = *tweens_[i];
    if (t.finished) continue;
    if (t.target.Get() == &target || (t.hasLink && t.link.Get() == &target)) {
      Kill(t.id, complete);
      ++n;
    }
  }
  return n;
}

void TweenSystem::TweenStage(float dt, float unscaledDt) { Advance(dt, unscaledDt, false); }

// Runs only the tweens marked WhilePaused, on real time; scaled time is passed as zero.
void TweenSystem::PausedStage(float unscaledDt) { Advance(0.0f, unscaledDt, true); }

void TweenSystem::Advance(float dt, float unscaledDt, bool pausedOnly) {
  // Tweens made during this pass start next frame; the newer of two on one property wins.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    detail::TweenBase& t = *tweens_[i];
    if (t.finished || (pausedOnly && !t.whilePaused)) continue;
    if (!t.TargetAlive()) {
      t.finished = true;  // its object is gone: end quietly
      continue;
    }
    float step = t.unscaled || pausedOnly ? unscaledDt : dt;
    if (t.waited < t.delay) {
      // With a delay of 0.5, 0.48 already waited and a step of 0.05, 0.03 is left to play in this
      // frame. This keeps the timing independent of the frame rate.
      t.waited += step;
      if (t.waited < t.delay) continue;
      step = t.waited - t.delay;  // carry what is left of this frame past the delay
    }
    if (!t.begun) {
      t.begun = true;
      t.Capture();
    }
    t.elapsed += step;
    const float cycle = t.duration;
    const bool forever = t.loops < 0;
    // The zero-duration test also guards the division below, and it ends such a tween even when it
    // loops forever.
    if (cycle <= 0.0f || (!forever && t.elapsed >= cycle * static_cast<float>(t.loops))) {
      Finish(t);
      continue;
    }
    // Splits the time into whole cycles and a fraction. With duration 2 and 2.5 elapsed, cycles is
    // 1.25, so index is 1 and u is 0.25; under yoyo the odd cycle runs backwards and u becomes
    // 0.75.
    const float cycles = t.elapsed / cycle;
    const int index = static_cast<int>(cycles);
    float u = cycles - static_cast<float>(index);
    if (t.yoyo && (index % 2 == 1)) u = 1.0f - u;
    t.Apply(Evaluate(t.ease, u), u);
    Safely(log_, t, t.onUpdate, "update");
  }
  // remove_if keeps the survivors in the order they were made, which the rule that the newer tween
  // wins relies on.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->finished; }), tweens_.end());
}

}  // namespace eng
