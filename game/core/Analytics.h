#pragma once
#include <string>

#include "game/core/Singleton.h"

namespace game {

enum class LevelState : int { start = 0, complete = 1, fail = 2 };
enum class TutorState : int { start = 0, something = 1, end = 2 };

const char* Name(LevelState state);
const char* Name(TutorState state);

// Starts the analytics and social-network clients once per launch and turns progression
// reports into design events. Its object survives scene loads.
class Analytics : public Singleton<Analytics> {
 public:
  static std::string LevelEventName(int levelID, LevelState state);
  static std::string TutorEventName(TutorState state);

  void LevelEvent(int levelID, LevelState state);
  void TutorEvent(TutorState state);

 protected:
  // Its own on-creation step: keep the object across loads, then start both clients.
  void OnCreate() override;
};

}  // namespace game
