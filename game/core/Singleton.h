#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace game {

// Thrown by Singleton<T>::Require() when the loaded scenes hold no active T.
class MissingService : public std::runtime_error {
 public:
  explicit MissingService(const std::string& service) : std::runtime_error("no " + service + " in the loaded scenes") {}
};

// Base of every scene-wide manager: one class-wide instance per service type, found
// lazily by searching the loaded scenes, so nobody has to register before others ask.
//
//   if (CarSpawner* cars = CarSpawner::Instance()) ...   // a service a level may lack
//   LevelManager::Require().OnGameStart();              // one every level has: throws if not
template <class T>
class Singleton : public eng::Behaviour {
 public:
  // A level holds one: loading and --validate refuse a second copy.
  static constexpr bool kOnePerScene = true;

  // The registered service, or null when the loaded scenes hold no active one.
  static T* Instance() {
    if (!instance_) instance_ = Search();
    return instance_.Get();
  }
  // The service, or a MissingService error naming it ("no LevelManager in the loaded scenes"),
  // which the engine logs against the hook that asked.
  static T& Require() {
    if (T* t = Instance()) return *t;
    throw MissingService(eng::Demangle(typeid(T)));
  }

  // Removes this component (not its object). Deferred to the end of the frame while
  // the game loop runs.
  void DestroySelf() {
    log().Info("Destroying singleton" + object().name());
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
  // Any copy going forgets the registered one; the next Instance() searches again. A manager
  // that cleans up on destruction overrides this; it need not chain it, since a destroyed
  // instance reads empty anyway.
  void OnDestroy() override { instance_.Reset(); }

 private:
  static T* Search() {
    if (T* live = eng::FirstLive<T>()) return live;
    // Asked for from a creation hook before the service woke (it comes later in the scene):
    // it is active but not live yet, so only the hierarchy knows it.
    return eng::FindFirst<T>();
  }

  inline static eng::Ref<T> instance_;
};

}  // namespace game
