/*
 * Turns a target rate into a period and tracks when frames are due; NextDeadline only asks,
 * StartFrame moves the schedule on.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace eng {

double FramePacer::PeriodFor(int framesPerSecond) {
  const int fps = framesPerSecond > 0 ? std::min(framesPerSecond, 1000) : 60;
  return 1.0 / static_cast<double>(fps);
}

double FramePacer::NextDeadline(double now, double period) {
  if (!started_) return now;
  const double due = deadline_ + period;
  // With period 0.1 and due 1.0, now 1.05 gives 1.0, but 1.25 gives 1.25.
  return now - due > period ? now : due;
}

double FramePacer::StartFrame(double now, double period) {
  if (!started_) {
    started_ = true;
    deadline_ = now;
    lastStart_ = now;
    return period;
  }
  const double due = deadline_ + period;
  deadline_ = now - due > period ? now : due;
  const double dt = now - lastStart_;
  lastStart_ = now;
  return std::max(dt, 0.0);
}

}  // namespace eng
