#pragma once

namespace game {

// The fight as the level's spine and the results see it: the knock-out's show, and who won.
class IBattleOutcome {
 public:
  virtual ~IBattleOutcome() = default;
  virtual void OnGameEnd() = 0;
  virtual bool IsWin() const = 0;
};

}  // namespace game
