#pragma once
// The managers of the later phases, as far as the phase actions talk to them. Each is
// built with its phase; until then it is not registered for scenes, so a level scene
// cannot hold one and the action that needs it fails at that step (logged), as a scene
// that lacks a required service does.
#include "engine/math/Math.h"
#include "game/core/Singleton.h"

namespace game {

class ConstructorCamera : public eng::Behaviour {
 public:
  void MoveCameraToConstructor(const eng::Vec3& constructorPosition);
};

class ConstructorManager : public Singleton<ConstructorManager> {};

class BattleUIController : public Singleton<BattleUIController> {
 public:
  void OnGameEnd();
};

class LeaderboardController : public Singleton<LeaderboardController> {
 public:
  void ShowLeaderboard();
};

}  // namespace game
