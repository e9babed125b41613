#pragma once

namespace game {

// The camera the build phase takes: once enabled, it flies to the level's assembly board.
class IBoardCamera {
 public:
  virtual ~IBoardCamera() = default;
  virtual void FlyToBoard() = 0;
};

}  // namespace game
