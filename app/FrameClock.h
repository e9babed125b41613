#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace eng {
class Engine;
}

namespace app {

// For --timing: how long each drawn frame took, the game's frame and the finished picture
// (a screenshot's saving left out: a player never waits for one). Every frame after the
// first that misses two refreshes at 60 Hz is told as it happens, the spread at the end.
class FrameClock {
 public:
  static constexpr double kSlowMs = 33.0;

  explicit FrameClock(bool on) : on_(on) {}
  // Start and Pause bracket each piece of a frame that counts; Stop ends the frame.
  void Start() {
    if (on_) start_ = std::chrono::steady_clock::now();
  }
  void Pause() {
    if (on_) spent_ += std::chrono::steady_clock::now() - start_;
  }
  void Stop(eng::Engine& engine, int frame);
  // "timing: N frames after the first: median …, 90th percentile …, slowest … (frame F of S)"
  void Report() const;

 private:
  // The upper edge of the bucket the quantile falls in.
  double Quantile(double q) const;

  bool on_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::duration spent_{};
  // A tenth of a millisecond apart, kept in fixed storage so that counting frames allocates
  // nothing; the last bucket holds everything from 200 ms.
  static constexpr double kBucketMs = 0.1;
  static constexpr std::size_t kBuckets = 2000;
  std::array<int, kBuckets> counts_{};
  int frames_ = 0;
  double worstMs_ = 0.0;
  int worstFrame_ = 0;
  std::string worstScene_;
};

}  // namespace app
