#pragma once
#include "game/core/Singleton.h"

namespace game {

// The ring door of an arena: a scene binding opens it (the door object disappears).
class RingDoorController : public Singleton<RingDoorController> {
 public:
  void Open() { object().SetActive(false); }
};

}  // namespace game
