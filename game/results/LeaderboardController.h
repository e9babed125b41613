#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/IResultsScreen.h"
#include "game/core/Singleton.h"

namespace eng {
class Text;
}

namespace game {

// The results screen: records the level's outcome, fills and scrolls the ranked list to
// the player's row and offers the next level or a retry.
class LeaderboardController : public Singleton<LeaderboardController>, public IResultsScreen {
 public:
  static constexpr int kBaseRankMin = 5000;
  static constexpr int kBaseRankMax = 99999;
  static constexpr float kGrowIn = 1.0f;
  static constexpr float kScroll = 3.0f;
  static constexpr float kPulseIn = 0.75f;
  static constexpr float kPulse = 0.75f;
  static constexpr float kPulseBig = 1.2f;
  static constexpr float kPulseSmall = 1.1f;

  void Fields(eng::FieldVisitor& v) override;

  void ShowLeaderboard() override;
  void InitLeaderboardData();

  // The row the scroll ends on for an outcome: past the list's end it is the last row (and
  // the list is reported too short); null for a list with no rows.
  eng::Transform* PlayerRow(bool isWin) const;
  // The continue (or retry) button, null when the scene names none.
  eng::SceneObject* continueButton() const { return _continueButton.Get(); }

  const std::int32_t playerRandomPlaceWin = 8;
  const std::int32_t playerRandomPlaceLose = 42;

 protected:
  void OnCreate() override;

 private:
  // The argument is kept for its callers; the outcome is the battle's own.
  eng::Routine InitOnGameEnd(bool isWin);
  void ShowButton(bool isWin);

  eng::Ref<eng::Transform> _scrollContainer;
  eng::Ref<eng::Text> _headerText;
  eng::Ref<eng::SceneObject> _continueButton;
  bool _outcomeRecorded = false;
  bool _buttonArmed = false;
};

}  // namespace game
