#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/Singleton.h"

namespace eng {
class Text;
}

namespace game {

// The results screen: records the level's outcome, fills and scrolls the ranked list to
// the player's row and offers the next level or a retry.
class LeaderboardController : public Singleton<LeaderboardController> {
 public:
  void Fields(eng::FieldVisitor& v) override;

  void ShowLeaderboard();
  void InitLeaderboardData();

  const std::int32_t playerRandomPlaceWin = 8;
  const std::int32_t playerRandomPlaceLose = 42;

 private:
  eng::Ref<eng::Transform> _scrollContainer;
  eng::Ref<eng::Text> _headerText;
  eng::Ref<eng::SceneObject> _continueButton;
};

}  // namespace game
