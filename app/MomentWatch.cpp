#include "app/MomentWatch.h"

#include <numeric>

#include "engine/core/Engine.h"
#include "game/battle/BattleUIController.h"
#include "game/construction/ConstructorManager.h"

namespace app {
namespace {
constexpr int kFps = 60;                  // the headless frame rate pictures are taken at
constexpr int kDragHeld = 4;              // halfway through the bot's drag: moved, not yet let go
constexpr int kOpeningAt = kFps * 3 / 2;  // midway through the flight past the player's robot
constexpr int kRivalIntroAt = kFps * 7 / 2;
constexpr int kHitShown = 3;             // the spark is under way
constexpr int kBannerAt = kFps * 5 / 4;  // the banner's scale-in has ended
constexpr int kListAt = kFps * 33 / 10;  // the list has scrolled to the player's row
}  // namespace

bool MomentWatch::Once(bool& taken, bool now) {
  if (taken || !now) return false;
  taken = true;
  return true;
}

std::optional<std::string> MomentWatch::Moment(eng::Engine& engine, const std::string& phase, int framesInPhase) {
  if (engine.scene().name() != scene_) {
    *this = MomentWatch{};
    scene_ = engine.scene().name();
  }
  if (phase == "BuildingState") {
    const game::ConstructorManager* board = game::ConstructorManager::Instance(engine);
    dragFrames_ = board && board->DraggingPart ? dragFrames_ + 1 : 0;
    if (Once(drag_, dragFrames_ == kDragHeld)) return "drag";
  }
  if (phase == "FightingState") {
    if (Once(opening_, framesInPhase == kOpeningAt)) return "opening";
    if (Once(rivalIntro_, framesInPhase == kRivalIntroAt)) return "rival";
  }
  if (phase == "FightingState" || phase == "Endgame") {
    if (game::BattleUIController* ui = game::BattleUIController::Instance(engine)) {
      const std::vector<int>& hp = ui->GetHPs();
      const int sum = std::accumulate(hp.begin(), hp.end(), 0);
      if (hpSum_ >= 0 && sum < hpSum_ && hitFrames_ < 0) hitFrames_ = 0;
      hpSum_ = sum;
      if (hitFrames_ >= 0 && Once(hit_, hitFrames_++ == kHitShown)) return "hit";
    }
  }
  if (phase == "Endgame" && Once(knockout_, framesInPhase == kBannerAt)) return "knockout";
  if (phase == "Results" && Once(list_, framesInPhase == kListAt)) return "list";
  return std::nullopt;
}

}  // namespace app
