#pragma once
#include <vector>

// The two music loops, quieter than the effects so a pickup or a hit always cuts through.
// Each ends where its first sample follows on.
namespace game::music {
std::vector<float> RunLoop();     // light and bouncy, under the collection run
std::vector<float> BattleLoop();  // minor, driving, under the robot fight
}  // namespace game::music
