#pragma once
#include "engine/core/Engine.h"
#include "game/core/Singleton.h"

namespace game {

// How a folder finds what another implements for it through an interface core declares
// (it cannot name the class): the first live one in the engine's loaded scenes, or else one
// that is active but not woken yet, as Singleton<T> searches for a service.
template <class I>
I* FindInScenes(eng::Engine& engine) {
  if (I* live = eng::FirstLive<I>(engine)) return live;
  return eng::FindFirst<I>(engine);
}

// The same, for one every level has: a missing one throws MissingService naming `what`
// ("no ConstructorManager in the loaded scenes"), as Singleton<T>::Require does.
template <class I>
I& RequireInScenes(eng::Engine& engine, const char* what) {
  if (I* found = FindInScenes<I>(engine)) return *found;
  throw MissingService(what);
}

}  // namespace game
