#pragma once
#include "game/sound/Recipes.h"

// The names the game asks for its sounds under. Each is looked up in the table as the game
// compiles, so one the table lacks (misspelt, or a sound taken out) fails the build rather
// than play nothing.
namespace game::sounds {
consteval const char* Named(std::string_view name) {
  const int i = SoundIndex(name);
  if (i < 0) throw "no sound of that name in kSounds (game/sound/Recipes.h)";
  return kSounds[i].name;
}

inline constexpr const char* kPartPickup = Named("part_pickup");
inline constexpr const char* kPartDeliver = Named("part_deliver");
inline constexpr const char* kBaseComplete = Named("base_complete");
inline constexpr const char* kRivalBaseComplete = Named("rival_base_complete");
inline constexpr const char* kRunnerKnockdown = Named("runner_knockdown");
inline constexpr const char* kCarApproach = Named("car_approach");
inline constexpr const char* kCarHit = Named("car_hit");
inline constexpr const char* kBoardSnap = Named("board_snap");
inline constexpr const char* kBoardSlideBack = Named("board_slide_back");
inline constexpr const char* kPunch = Named("punch");
inline constexpr const char* kPunchHit = Named("punch_hit");
inline constexpr const char* kKnockout = Named("knockout");
inline constexpr const char* kResultsGrow = Named("results_grow");
inline constexpr const char* kButtonPress = Named("button_press");
inline constexpr const char* kWinSting = Named("win_sting");
inline constexpr const char* kLoseSting = Named("lose_sting");
inline constexpr const char* kMusicRun = Named("music_run");
inline constexpr const char* kMusicBattle = Named("music_battle");
}  // namespace game::sounds
