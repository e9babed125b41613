/*
 * Adds up a frame's bracketed pieces, then files the total in a histogram, so the closing report
 * can give its median and 90th percentile without each frame's time being kept.
 */
#include "app/FrameClock.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace app {

void FrameClock::Stop(eng::Engine& engine, int frame) {
  if (!on_) return;
  Pause();
  const double ms = std::chrono::duration<double, std::milli>(spent_).count();
  spent_ = {};
  if (frame == 0) return;  // the boot's first: the context and everything else is made then
  if (ms > kSlowMs)
    std::fprintf(stderr, "timing: frame %d of %s took %.1f ms\n", frame, engine.scene().name().c_str(), ms);
  if (ms > worstMs_) {
    worstMs_ = ms;
    worstFrame_ = frame;
    worstScene_ = engine.scene().name();
  }
  // 12.34 ms goes to bucket 123, which Quantile reports by its upper edge, 12.4 ms.
  ++counts_[std::min(static_cast<std::size_t>(ms / kBucketMs), kBuckets - 1)];
  ++frames_;
}

void FrameClock::Report() const {
  if (!on_ || frames_ == 0) return;
  std::fprintf(
      stderr,
      "timing: %d frames after the first: median %.1f ms, 90th percentile %.1f ms, slowest %.1f ms (frame %d of %s)\n",
      frames_, Quantile(0.5), Quantile(0.9), worstMs_, worstFrame_, worstScene_.c_str());
}

double FrameClock::Quantile(double q) const {
  // The rank sought, counted from the fastest frame: 0.9 of 10 frames wants the 9th, 0.5 of one
  // the 1st.
  const int wanted = std::max(1, static_cast<int>(q * frames_ + 0.5));
  int seen = 0;
  for (std::size_t b = 0; b < kBuckets; ++b)
    if ((seen += counts_[b]) >= wanted) return static_cast<double>(b + 1) * kBucketMs;
  return worstMs_;
}

}  // namespace app
