#pragma once

namespace game {

// The cars of a run, as the level's spine starts and stops them.
class ITraffic {
 public:
  virtual ~ITraffic() = default;
  virtual void StartTraffic() = 0;
  virtual void StopTraffic() = 0;
};

}  // namespace game
