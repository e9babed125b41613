#pragma once

namespace eng {

// Frame deadlines on an absolute clock: each frame is due one period after the last
// one was due, so small oversleeps do not add up; a frame that is late by more than a
// period starts a fresh schedule instead of rushing to catch up.
class FramePacer {
 public:
  // Seconds per frame for a target rate; -1 or 0 mean the default of 60 per second.
  static double PeriodFor(int framesPerSecond);

  // The clock time at which the next frame should start, given the time now.
  double NextDeadline(double now, double period);
  // Marks the start of a frame; returns the seconds since the previous start (the
  // first frame reports one period).
  double StartFrame(double now, double period);
  void Reset() { started_ = false; }

 private:
  bool started_ = false;
  double deadline_ = 0.0;
  double lastStart_ = 0.0;
};

}  // namespace eng
