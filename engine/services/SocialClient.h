#pragma once

namespace eng {

class Logger;

// The social-network client. It takes no options; it records that it was started so the
// game can tell, and says so once in the log.
class SocialClient {
 public:
  // The game's client is its engine's (engine.Service<SocialClient>()).
  explicit SocialClient(Logger& log) : log_(log) {}
  void Initialize();
  bool started() const { return startCount_ > 0; }
  int startCount() const { return startCount_; }

 private:
  Logger& log_;
  int startCount_ = 0;
};

}  // namespace eng
