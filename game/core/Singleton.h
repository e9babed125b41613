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

// Base of every scene-wide manager: one instance per service type in each engine, found
// lazily by searching that engine's loaded scenes, so nobody has to register before others ask.
// The found one is kept in a slot of the engine, never in the class: two engines each find
// their own.
//
//   if (CarSpawner* cars = CarSpawner::Instance(engine())) ...   // a service a level may lack
//   LevelManager::Require(engine()).OnGameStart();              // one every level has: throws if not
template <class T>
class Singleton : public eng::Behaviour {
 public:
  // A level holds one: loading and --validate refuse a second copy.
  static constexpr bool kOnePerScene = true;

  // The service of that engine, or null when its loaded scenes hold no active one.
  static T* Instance(eng::Engine& engine) {
    eng::Ref<eng::Object>& slot = Slot(engine);
    if (!slot) slot = eng::Ref<eng::Object>(Search(engine));
    return static_cast<T*>(slot.Get());
  }
  // The service, or a MissingService error naming it ("no LevelManager in the loaded scenes"),
  // which the engine logs against the hook that asked.
  static T& Require(eng::Engine& engine) {
    if (T* t = Instance(engine)) return *t;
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
    eng::Engine* engine = enginePtr();
    if (!engine) return;  // a scene on its own (one being checked) keeps no service
    eng::Ref<eng::Object>& slot = Slot(*engine);
    if (!slot) {
      slot = eng::Ref<eng::Object>(static_cast<T*>(this));
    } else if (slot.Get() != static_cast<eng::Object*>(static_cast<T*>(this))) {
      DestroySelf();
    }
  }
  // Any copy going forgets the registered one; the next Instance() searches again. A manager
  // that cleans up on destruction overrides this; it need not chain it, since a destroyed
  // instance reads empty anyway.
  void OnDestroy() override {
    if (eng::Engine* engine = enginePtr()) Slot(*engine).Reset();
  }

 private:
  static eng::Ref<eng::Object>& Slot(eng::Engine& engine) { return engine.CacheSlot(typeid(T)); }
  static T* Search(eng::Engine& engine) {
    if (T* live = eng::FirstLive<T>(engine)) return live;
    // Asked for from a creation hook before the service woke (it comes later in the scene):
    // it is active but not live yet, so only the hierarchy knows it.
    return eng::FindFirst<T>(engine);
  }
};

}  // namespace game
