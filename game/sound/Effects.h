#pragma once
#include "engine/audio/SoundClip.h"

// The one-shot sounds, one maker each (see Recipes.h for the table by name).
namespace game::effects {
eng::SoundClip PartPickup();
eng::SoundClip PartDeliver();
eng::SoundClip BaseComplete();
eng::SoundClip RivalBaseComplete();
eng::SoundClip RunnerKnockdown();
eng::SoundClip CarApproach();
eng::SoundClip CarHit();
eng::SoundClip BoardSnap();
eng::SoundClip BoardSlideBack();
eng::SoundClip Punch();
eng::SoundClip PunchHit();
eng::SoundClip Knockout();
eng::SoundClip ResultsGrow();
eng::SoundClip ButtonPress();
eng::SoundClip WinSting();
eng::SoundClip LoseSting();
}  // namespace game::effects
