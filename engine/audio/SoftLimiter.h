#pragma once

namespace eng {

// The master bus's guard against clipping. A level follower rides the gain down when the
// mix runs hot (fast to catch, slow to let go, so the gain never flutters), and a soft knee
// rounds off whatever is still too loud on the way in. Both are smooth, so a pile of
// effects comes out louder-but-clean instead of crackling the way a hard clamp does.
// Quiet signals pass unchanged: below the threshold the limiter is exactly a wire.
class SoftLimiter {
 public:
  // Where the knee begins, and the level the gain rides towards; the output never reaches 1.
  static constexpr float kKnee = 0.7f;
  static constexpr float kThreshold = 0.8f;

  explicit SoftLimiter(int sampleRate);
  // One stereo frame, in place. Linked: both sides get one gain, so the image stays put.
  void Process(float& left, float& right);
  // The curve alone: odd, continuous in value and slope, identity up to the knee, < 1 always.
  static float Knee(float x);
  float gain() const { return gain_; }

 private:
  float attack_;  // per-sample follower coefficients
  float release_;
  float level_ = 0.0f;
  float gain_ = 1.0f;
};

}  // namespace eng
