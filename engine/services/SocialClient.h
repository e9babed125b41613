#pragma once

namespace eng {

// The social-network client. It takes no options; it records that it was started so the
// game can tell, and says so once in the log.
class SocialClient {
 public:
  // The game's client is its engine's (engine.Service<SocialClient>()).
  void Initialize();
  bool started() const { return startCount_ > 0; }
  int startCount() const { return startCount_; }

 private:
  int startCount_ = 0;
};

}  // namespace eng
