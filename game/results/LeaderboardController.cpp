/*
 * Runs the results screen from two entry points. InitLeaderboardData fills the rows with ranks,
 * names and portraits, and has to run before the screen grows in, or the rows come up blank.
 * ShowLeaderboard starts the grow-in and a routine that reads the battle's outcome, records it
 * with the level manager, scrolls the list to the row PlayerRow picks and shows the button. Two
 * flags keep repeated showings from recording the outcome or adding the press guard twice.
 */
#include "game/results/LeaderboardController.h"

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IBattleOutcome.h"
#include "game/core/LevelManager.h"
#include "game/core/ProfileController.h"
#include "game/core/SceneLookup.h"
#include "game/results/LeaderbordItem.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundNames.h"

namespace game {
namespace {
constexpr const char* kYou = "YOU";

// The first text label of an object's hierarchy, its own first.
eng::Text* FirstText(const eng::SceneObject& o) { return o.GetComponentInChildren<eng::Text>(true); }
}  // namespace

void LeaderboardController::Fields(eng::FieldVisitor& v) {
  v.Field("_scrollContainer", _scrollContainer, eng::Required);
  v.Field("_headerText", _headerText, eng::Required);
  v.Field("_continueButton", _continueButton, eng::Required);
}

// The routine starts without waiting for the one-second grow-in, so the list can already be
// scrolling while the screen is still growing.
void LeaderboardController::ShowLeaderboard() {
  eng::TweenScale(transform(), eng::Vec3(1.0f), kGrowIn)
      .From(eng::Vec3(0.0f))
      .SetEase(eng::Ease::OutBack)
      .LinkTo(object());
  PlaySound(*this, sounds::kResultsGrow);
  StartRoutine(InitOnGameEnd(true));
}

eng::Transform* LeaderboardController::PlayerRow(bool isWin) const {
  const eng::Transform& rows = _scrollContainer.Checked();
  // Rows count from 0: row 8 is the ninth child, and row 42 needs 43 children, which is why the
  // messages ask for playerRandomPlaceLose + 1.
  const std::size_t wanted = static_cast<std::size_t>(isWin ? playerRandomPlaceWin : playerRandomPlaceLose);
  if (rows.childCount() == 0) {
    log().Error("LeaderboardController._scrollContainer '" + rows.name() + "' holds no rows: add at least " +
                std::to_string(playerRandomPlaceLose + 1));
    return nullptr;
  }
  if (wanted < rows.childCount()) return &rows.GetChild(wanted);
  log().Error("LeaderboardController._scrollContainer '" + rows.name() + "' holds " +
              std::to_string(rows.childCount()) + " rows, the player's is row " + std::to_string(wanted) +
              ": scrolling to the last one instead; give the list at least " +
              std::to_string(playerRandomPlaceLose + 1) + " rows");
  // With 20 rows a loss wants row 42 and gets row 19, so the scroll still has a target.
  return &rows.GetChild(rows.childCount() - 1);
}

eng::Routine LeaderboardController::InitOnGameEnd(bool) {
  // Asked of the loaded scenes each time the routine runs; the bool passed in has no name and no
  // effect.
  const bool isWin = RequireInScenes<IBattleOutcome>(engine(), "BattleUIController").IsWin();
  // The outcome counts once a level, however often the screen is asked to show.
  if (!_outcomeRecorded) {
    // Set before the level manager is called, and before the routine first waits, so a second
    // showing during that wait finds it set.
    _outcomeRecorded = true;
    LevelManager& levels = LevelManager::Require(engine());
    if (isWin)
      levels.OnWin();
    else
      levels.OnLose();
  }
  _headerText->SetText(isWin ? "YOU WIN!" : "YOU LOSE!");
  // Everything below runs a frame later, including the reading of the row's position.
  co_await eng::WaitFrame{};

  if (eng::Transform* row = PlayerRow(isWin)) {
    // The callbacks run seconds later, when the row or the screen may be gone. They hold refs
    // instead of pointers, and each callback checks both again before it starts the next tween.
    eng::Ref<eng::Transform> rowRef(*row);
    const eng::SceneObject& owner = object();
    eng::Ref<eng::SceneObject> ownerRef(object());
    // The move is relative and opposite to the row's own offset: a row at local y -800 moves the
    // container up by 800.
    eng::TweenLocalAxis(_scrollContainer.Checked(), 1, -row->localPosition().y, kScroll)
        .Relative()
        .SetEase(eng::Ease::OutSine)
        .LinkTo(owner)
        .OnComplete([rowRef, ownerRef] {
          eng::Transform* r = rowRef.Get();
          if (!r || !ownerRef) return;
          eng::TweenScale(*r, eng::Vec3(kPulseBig), kPulseIn)
              .SetEase(eng::Ease::OutBack)
              .LinkTo(*ownerRef)
              .OnComplete([rowRef, ownerRef] {
                eng::Transform* r2 = rowRef.Get();
                if (!r2 || !ownerRef) return;
                // Starts from the 1.2 the pop ended on and heads for 1.1; the loop count of -1
                // keeps it going.
                eng::TweenScale(*r2, eng::Vec3(kPulseSmall), kPulse)
                    .SetEase(eng::Ease::Linear)
                    .Loops(-1, true)
                    .LinkTo(*ownerRef);
              });
        });
  }
  // Not held back for the three-second scroll: the player can go on at once. It also runs when the
  // list has no rows.
  ShowButton(isWin);
}

// The continue button's guard against a second press is added when it shows, in play: its
// room is taken as the screen is made.
void LeaderboardController::OnCreate() {
  Singleton::OnCreate();  // kept in its engine as every service is; a second copy goes
  if (eng::SceneObject* button = _continueButton.Get())
    if (eng::Button* press = button->GetComponent<eng::Button>()) press->ReserveListeners(1);
}

void LeaderboardController::ShowButton(bool isWin) {
  eng::SceneObject& button = _continueButton.Checked();
  button.SetActive(true);
  if (eng::Text* caption = FirstText(button)) caption->SetText(isWin ? "Continue" : "Try Again");
  // One press loads one level: a second tap while the next scene loads (or after a load
  // that failed) must not load it again or stack loads.
  if (eng::Button* press = button.GetComponent<eng::Button>(); press && !_buttonArmed) {
    // Without this flag each showing would add another listener, while OnCreate reserves room for
    // one.
    _buttonArmed = true;
    eng::Ref<eng::Button> pressRef(*press);
    press->AddListener([pressRef] {
      if (eng::Button* b = pressRef.Get()) b->SetInteractable(false);
    });
  }
}

// Ranks run on from one random base: with base 5000, row 0 shows #5000, row 8 shows #5008 and row
// 42 shows #5042.
void LeaderboardController::InitLeaderboardData() {
  const int base = engine().cosmeticRandom().Range(kBaseRankMin, kBaseRankMax + 1);
  ProfileController& profiles = ProfileController::Require(engine());
  const eng::Transform& rows = _scrollContainer.Checked();
  for (std::size_t i = 0; i < rows.childCount(); ++i) {
    const int row = static_cast<int>(i);
    LeaderbordItem* item = rows.GetChild(i).GetComponent<LeaderbordItem>();
    if (!item) {
      log().Error("leaderboard row " + std::to_string(i) + " '" + rows.GetChild(i).name() +
                  "' has no LeaderbordItem: every child of _scrollContainer is a row");
      // A child without the component is reported and left as it is; it draws no name or portrait,
      // but its rank number stays used up.
      continue;
    }
    // Both possible player rows are filled as the player's, since the outcome is not asked for
    // here. PlayerRow later picks the one to scroll to.
    if (row == playerRandomPlaceWin || row == playerRandomPlaceLose) {
      item->Init(kYou, base + row, std::nullopt);
    } else {
      // Name first, then portrait: the draws' order is part of a replay.
      std::string name = profiles.Nicks();
      item->Init(name, base + row, profiles.GetRandomPortrait());
    }
  }
  log().Info("init end");
}

}  // namespace game
