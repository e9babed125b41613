/*
 * Each method here throws std::logic_error naming itself through one shared helper, so a call ends
 * its caller's step with an error instead of passing as done.
 */
#include "game/core/PhaseServices.h"

#include <stdexcept>

namespace game {
namespace {
[[noreturn]] void NotYetBuilt(const char* what) {
  throw std::logic_error(std::string(what) + " arrives with its phase of the game");
}
}  // namespace

void ConstructorCamera::MoveCameraToConstructor(const eng::Vec3&) { NotYetBuilt("ConstructorCamera.MoveCameraToConstructor"); }
void BattleUIController::OnGameEnd() { NotYetBuilt("BattleUIController.OnGameEnd"); }
void LeaderboardController::ShowLeaderboard() { NotYetBuilt("LeaderboardController.ShowLeaderboard"); }

}  // namespace game
