#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

// The live (enabled, active) components of one type, in the order they went live,
// so the renderer never walks the scene. Components add themselves in OnEnable and
// leave in OnDisable, which the engine always runs before a component goes away.
template <class T>
class LiveList {
 public:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* t) { Items().push_back(t); }
  static void Remove(T* t) {
    auto& v = Items();
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
  }
};

// True when `o` belongs to one of `engine`'s loaded scenes (tests may nest engines).
inline bool InEngine(const SceneObject& o, Engine& engine) {
  return &o.scene() == &engine.scene() || &o.scene() == &engine.persistentScene();
}

}  // namespace eng
