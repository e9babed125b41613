#include "game/core/Analytics.h"

#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialClient.h"

namespace game {

const char* Name(LevelState state) {
  switch (state) {
    case LevelState::start: return "start";
    case LevelState::complete: return "complete";
    case LevelState::fail: return "fail";
  }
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
  eng::SocialClient::Instance().Initialize();
  eng::AnalyticsClient::Instance().Initialize();
}

void Analytics::LevelEvent(int levelID, LevelState state) {
  eng::AnalyticsClient::Instance().DesignEvent(LevelEventName(levelID, state));
}

void Analytics::TutorEvent(TutorState state) { eng::AnalyticsClient::Instance().DesignEvent(TutorEventName(state)); }

}  // namespace game
