#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// Weak handle to a scene object or component: reads empty once the target is destroyed.
// Dereferencing an empty Ref throws MissingReference naming the type and carrying the handle.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      const Object* o = target;
      slot_ = o->HandleSlot();
      generation_ = o->HandleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(slot_, generation_)); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  T& Checked() const {
    T* p = Get();
    if (!p) throw MissingReference(Demangle(typeid(T)), Handle());
    return *p;
  }

  // Same target, or both empty (a destroyed target counts as empty).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  void Reset() { slot_ = generation_ = 0; }
  RefHandle Handle() const { return {slot_, generation_}; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
