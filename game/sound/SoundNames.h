#pragma once

// Every sound the game plays, by the name it is made and asked for under.
namespace game::sounds {
inline constexpr const char* kPartPickup = "part_pickup";
inline constexpr const char* kPartDeliver = "part_deliver";
inline constexpr const char* kBaseComplete = "base_complete";             // the base's fifth part
inline constexpr const char* kRivalBaseComplete = "rival_base_complete";  // a rival's base full: not a win
inline constexpr const char* kRunnerKnockdown = "runner_knockdown";
inline constexpr const char* kCarApproach = "car_approach";
inline constexpr const char* kCarHit = "car_hit";
inline constexpr const char* kBoardSnap = "board_snap";
inline constexpr const char* kBoardSlideBack = "board_slide_back";
inline constexpr const char* kPunch = "punch";
inline constexpr const char* kPunchHit = "punch_hit";
inline constexpr const char* kKnockout = "knockout";
inline constexpr const char* kResultsGrow = "results_grow";
inline constexpr const char* kButtonPress = "button_press";
inline constexpr const char* kWinSting = "win_sting";
inline constexpr const char* kLoseSting = "lose_sting";
inline constexpr const char* kMusicRun = "music_run";        // loops
inline constexpr const char* kMusicBattle = "music_battle";  // loops
}  // namespace game::sounds
