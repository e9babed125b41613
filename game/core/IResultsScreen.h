#pragma once

namespace game {

// The screen the level ends on, shown by the level's spine once the fight is over.
class IResultsScreen {
 public:
  virtual ~IResultsScreen() = default;
  virtual void ShowLeaderboard() = 0;
};

}  // namespace game
