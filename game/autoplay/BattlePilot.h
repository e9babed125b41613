#pragma once
#include "game/autoplay/Pilot.h"

namespace game {

class RobotController;

// When the rival's fist can hurt. The rival punches on a fixed rhythm, one arm after the
// other: a swing goes out, comes back, and the next goes out a pause after the last came
// home. Its count of finished punches, watched from frame to frame, says when each swing
// starts, as a player learns the beat by watching the arms.
class RivalRhythm {
 public:
  // Takes in one frame: whether the rival fights yet, its finished punches, the clock.
  void Watch(bool fighting, int punches, double now);
  // Seconds since the current swing started; negative while the next is still to come.
  // Meaningless until the rival has been seen fighting.
  float SinceSwingStart(double now) const { return static_cast<float>(now - swingStart_); }
  // The rival's fist lands while its swing is past halfway out; a robot needs a while to
  // turn and back off, so the guard goes up well before that and comes down once it is over.
  bool Guarding(double now) const;
  bool Seen() const { return punches_ >= 0; }

  static constexpr float kGuardLead = 0.3f;    // seconds before the swing starts
  static constexpr float kGuardAfter = 0.03f;  // seconds after the hit window shuts

 private:
  int punches_ = -1;
  double swingStart_ = 0.0;
};

// The battle: the stick walks the robot in and it trades blows, as most players do, while it
// has hit points to spare; once down to its last few it turns careful, keeping at the rival's
// chest while the rival's arms are busy coming home and backing off clear of its fists
// while a swing is on its way. Taps come as soon as the arm is home and the rival is in
// reach. The one finger does both: it holds the stick, lifts for a frame and presses again,
// and each press is a tap (and takes the stick again).
class BattlePilot final : public Pilot {
 public:
  // Centre distances past the bodies' touching distance (their two radii): in reach of a
  // fist, where to stand when closing in (a little into the rival, so the stick keeps
  // pushing), and where to stand while guarding, clear of the rival's fist.
  static constexpr float kReach = 0.15f;
  static constexpr float kCloseIn = -0.1f;
  static constexpr float kClear = 0.7f;
  // The stick per unit of distance off the goal, and per unit a second of closing speed:
  // the robot is heavy and slides on, so it is steered by its speed too.
  static constexpr float kDistanceGain = 4.0f;
  static constexpr float kSpeedGain = 1.0f;
  // Closing slower than this (units a second) while pushing in, the robots are pressed together.
  static constexpr float kStalled = 0.1f;
  // Seconds a player keeps up the careful dance once it began: past this the bot only walks in
  // and taps, so a rival grown too strong to wear down in a sitting still wins in the end.
  static constexpr float kPatience = 120.0f;
  // Hit points left at which the bot starts guarding against the rival's swings.
  static constexpr int kCarefulAt = 2;

  // The stick's x for standing `gap` from the rival when `goal` is wanted, with the gap
  // shrinking at `closing` units a second (negative while it grows).
  static float StickTowards(float gap, float goal, float closing);

  bool Flies(GameController::GameState phase) const override;
  void Fly(JoystickFinger& finger) override;

 private:
  void Reset();

  RivalRhythm rhythm_;
  float lastGap_ = 0.0f;
  double lastTime_ = -1.0;
  double carefulSince_ = -1.0;
};

}  // namespace game
