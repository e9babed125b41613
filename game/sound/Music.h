#pragma once
#include "engine/audio/SoundClip.h"

// The two music loops, quieter than the effects so a pickup or a hit always cuts through.
namespace game::music {
eng::SoundClip RunLoop();     // light and bouncy, under the collection run
eng::SoundClip BattleLoop();  // minor, driving, under the robot fight
}  // namespace game::music
