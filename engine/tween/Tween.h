#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallFunction.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"

namespace eng {

class TweenSystem;

// A tween's callbacks and accessors: kept inside the tween, so making one allocates nothing.
using TweenCallback = SmallFunction<void()>;
template <class V>
using TweenGetter = SmallFunction<V()>;
template <class V>
using TweenSetter = SmallFunction<void(const V&)>;

class TweenSystem;

namespace detail {
// One running tween. Typed subclasses know how to read, blend and write their value.
struct TweenBase {
  virtual ~TweenBase() = default;
  // Tweens come and go all through a level: their storage is the block pool's.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
  virtual void Capture() = 0;  // read the start value (unless given by From)
  virtual void Apply(float eased, float linear) = 0;
  bool TargetAlive() const { return target && (!hasLink || link); }

  Ref<Object> target;

  TweenSystem* system = nullptr;  // the one of the engine the target lives in
  std::uint64_t id = 0;
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;  // time since the delay ended
  float waited = 0.0f;   // time spent in the delay
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  bool yoyo = false;
  bool unscaled = false;
  bool whilePaused = false;
  bool relative = false;
  bool begun = false;
  bool finished = false;
  bool hasLink = false;
  Ref<Object> link;
  TweenCallback onUpdate;
  TweenCallback onComplete;
};

template <class V>
V OffsetBy(const V& start, const V& by) {
  return start + by;
}
// A rotation offset turns about the object's own axes, after its start rotation, so a local
// and a world tween by the same offset end at the same pose.
inline Quat OffsetBy(const Quat& start, const Quat& by) { return glm::normalize(start * by); }

template <class V>
struct ValueTween final : TweenBase {
  TweenGetter<V> get;
  TweenSetter<V> set;
  SmallFunction<V(const V&, const V&, float eased, float linear)> mix;
  V from{};
  V to{};
  bool hasFrom = false;

  void Capture() override {
    if (!hasFrom) from = get();
    if (relative) to = OffsetBy(from, to);
  }
  void Apply(float eased, float linear) override { set(mix(from, to, eased, linear)); }
};
}  // namespace detail

// Refers to a tween after it was made; empty once it has ended or been killed.
class TweenHandle {
 public:
  TweenHandle() = default;
  // A handle reads inactive once its system's engine is gone, as long as it is not asked then:
  // it belongs to what the tween moves, which goes with that engine.
  TweenHandle(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}
  bool IsActive() const;
  // Stops the tween where it is; with complete, jumps to the end and runs its completion.
  void Kill(bool complete = false);
  std::uint64_t id() const { return id_; }

 private:
  TweenSystem* system_ = nullptr;
  std::uint64_t id_ = 0;
};

// Configures a tween right after it was made (each call returns the builder).
class Tweener {
 public:
  Tweener(detail::TweenBase* t) : t_(t) {}
  Tweener& Delay(float seconds);
  Tweener& SetEase(Ease e);
  Tweener& Loops(int count, bool yoyo = false);  // count -1: forever
  Tweener& Relative(bool relative = true);       // the end value is an offset from the start (rotations: turned by it)
  Tweener& Unscaled(bool unscaled = true);       // advances in real time, ignoring the time scale
  // Also advances while the engine is paused, in real time: for the paused screen's own
  // motion, never the world's.
  Tweener& WhilePaused(bool on = true);
  Tweener& OnUpdate(TweenCallback f);
  Tweener& OnComplete(TweenCallback f);
  Tweener& LinkTo(const Object& owner);  // ends quietly when owner is destroyed
  TweenHandle Handle() const { return TweenHandle(t_->system, t_->id); }
  operator TweenHandle() const { return Handle(); }
  void Kill(bool complete = false) { Handle().Kill(complete); }

 protected:
  detail::TweenBase* t_;
};

// A typed tween builder: From() sets the start value and applies it at once.
template <class V>
class ValueTweener : public Tweener {
 public:
  using Tweener::Tweener;
  ValueTweener& From(const V& start);
  ValueTweener& Delay(float s) {
    Tweener::Delay(s);
    return *this;
  }
  ValueTweener& SetEase(Ease e) {
    Tweener::SetEase(e);
    return *this;
  }
  ValueTweener& Loops(int n, bool yoyo = false) {
    Tweener::Loops(n, yoyo);
    return *this;
  }
  ValueTweener& Relative(bool r = true) {
    Tweener::Relative(r);
    return *this;
  }
  ValueTweener& Unscaled(bool u = true) {
    Tweener::Unscaled(u);
    return *this;
  }
  ValueTweener& WhilePaused(bool on = true) {
    Tweener::WhilePaused(on);
    return *this;
  }
  ValueTweener& OnUpdate(TweenCallback f) {
    Tweener::OnUpdate(std::move(f));
    return *this;
  }
  ValueTweener& OnComplete(TweenCallback f) {
    Tweener::OnComplete(std::move(f));
    return *this;
  }
  ValueTweener& LinkTo(const Object& o) {
    Tweener::LinkTo(o);
    return *this;
  }
};

// Transform tweens. World-space unless named local; rotations take the shortest way.
ValueTweener<Vec3> TweenPosition(Transform& t, const Vec3& to, float duration);
ValueTweener<Vec3> TweenLocalPosition(Transform& t, const Vec3& to, float duration);
// One hop: lerp(start, end, eased) + up * height * 4u(1 - u), u the linear time fraction.
ValueTweener<Vec3> TweenArc(Transform& t, const Vec3& to, float height, float duration);
ValueTweener<Quat> TweenRotation(Transform& t, const Quat& to, float duration);
ValueTweener<Quat> TweenLocalRotation(Transform& t, const Quat& to, float duration);
ValueTweener<Vec3> TweenScale(Transform& t, const Vec3& to, float duration);
// One axis (0 x, 1 y, 2 z) of the local position.
ValueTweener<float> TweenLocalAxis(Transform& t, int axis, float to, float duration);

// Any property: reads and writes through the accessors while `target` lives.
ValueTweener<float> TweenFloat(const Object& target, TweenGetter<float> get, TweenSetter<float> set, float to,
                               float duration);
ValueTweener<Vec3> TweenVec3(const Object& target, TweenGetter<Vec3> get, TweenSetter<Vec3> set, const Vec3& to,
                             float duration);
ValueTweener<Vec4> TweenVec4(const Object& target, TweenGetter<Vec4> get, TweenSetter<Vec4> set, const Vec4& to,
                             float duration);

// Kills every tween on (or linked to) an object.
int KillTweensOf(const Object& target, bool complete = false);

// Advances every tween once per frame, in the order they were made.
class TweenSystem final : public EngineSystem {
 public:
  // Room for a level's busiest moment, so tweens started mid-level do not grow the list.
  explicit TweenSystem(Engine& engine) : log_(engine.log()) { tweens_.reserve(256); }
  void TweenStage(float dt, float unscaledDt) override;
  void PausedStage(float unscaledDt) override;
  std::size_t activeCount() const { return tweens_.size(); }

  template <class T>
  T* Add(std::unique_ptr<T> t) {
    T* raw = t.get();
    raw->id = nextId_++;
    tweens_.push_back(std::move(t));
    return raw;
  }
  detail::TweenBase* Find(std::uint64_t id) const;
  void Kill(std::uint64_t id, bool complete);
  int KillTargeting(const Object& target, bool complete);

 private:
  void Finish(detail::TweenBase& t);
  void Advance(float dt, float unscaledDt, bool pausedOnly);
  Logger& log_;
  std::vector<std::unique_ptr<detail::TweenBase>> tweens_;
  std::uint64_t nextId_ = 1;
};

}  // namespace eng

namespace eng {
template <class V>
ValueTweener<V>& ValueTweener<V>::From(const V& start) {
  auto* t = static_cast<detail::ValueTween<V>*>(t_);
  t->from = start;
  t->hasFrom = true;
  if (t->TargetAlive()) t->set(start);
  return *this;
}
}  // namespace eng
