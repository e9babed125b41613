/*
 * Builds the names of design events and sends them through the engine's AnalyticsClient.
 * LevelEvent and TutorEvent each compose the name with the matching static helper, so completing
 * level 3 goes out as level:3:complete. OnCreate initialises that client, handing it the data
 * paths, along with the social one.
 */
#include "game/core/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/data/DataPaths.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialClient.h"

namespace game {

const char* Name(LevelState state) {
  switch (state) {
    case LevelState::start: return "start";
    case LevelState::complete: return "complete";
    case LevelState::fail: return "fail";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the event name then
  // still has its last section.
  return "unknown";
}

const char* Name(TutorState state) {
  switch (state) {
    case TutorState::start: return "start";
    case TutorState::something: return "something";
    case TutorState::end: return "end";
  }
  return "unknown";
}

std::string Analytics::LevelEventName(int levelID, LevelState state) {
  return "level:" + std::to_string(levelID) + ":" + Name(state);
}

std::string Analytics::TutorEventName(TutorState state) { return std::string("tutor:") + Name(state); }

void Analytics::OnCreate() {
  engine().KeepAcrossLoads(object());
  engine().Service<eng::SocialClient>().Initialize();
  engine().Service<eng::AnalyticsClient>().Initialize(engine().Service<eng::DataPaths>());
}

void Analytics::LevelEvent(int levelID, LevelState state) {
  engine().Service<eng::AnalyticsClient>().DesignEvent(LevelEventName(levelID, state));
}

void Analytics::TutorEvent(TutorState state) {
  engine().Service<eng::AnalyticsClient>().DesignEvent(TutorEventName(state));
}

}  // namespace game
