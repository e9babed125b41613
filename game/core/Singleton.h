#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

// Base of every scene-wide manager: one class-wide instance per service type, found
// lazily by searching the loaded scenes, so nobody has to register before others ask.
template <class T>
class Singleton : public eng::Behaviour {
 public:
  // The registered service, or null when the loaded scenes hold no active one.
  static T* Instance() {
    if (!instance_) instance_ = eng::FindFirst<T>();
    return instance_.Get();
  }

  // Removes this component (not its object). Deferred to the end of the frame while
  // the game loop runs.
  void DestroySelf() {
    eng::Log::Info("Destroying singleton" + object().name());
    eng::Destroy(*this);
  }

 protected:
  // Services with an on-creation step of their own replace this one (it is not chained):
  // they register nothing and a duplicate of them stays.
  void OnCreate() override {
    if (!instance_) {
      instance_ = static_cast<T*>(this);
    } else if (instance_.Get() != static_cast<T*>(this)) {
      DestroySelf();
    }
  }

 private:
  // Any copy going forgets the registered one; the next Instance() searches again.
  void OnDestroy() final { instance_.Reset(); }

  inline static eng::Ref<T> instance_;
};

}  // namespace game
