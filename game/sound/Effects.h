#pragma once
#include <vector>

// The one-shot sounds, one maker each, of samples at the mixer's rate (Recipes.h names them).
namespace game::effects {
std::vector<float> PartPickup();
std::vector<float> PartDeliver();
std::vector<float> BaseComplete();
std::vector<float> RivalBaseComplete();
std::vector<float> RunnerKnockdown();
std::vector<float> CarApproach();
std::vector<float> CarHit();
std::vector<float> BoardSnap();
std::vector<float> BoardSlideBack();
std::vector<float> Punch();
std::vector<float> PunchHit();
std::vector<float> Knockout();
std::vector<float> ResultsGrow();
std::vector<float> ButtonPress();
std::vector<float> WinSting();
std::vector<float> LoseSting();
}  // namespace game::effects
