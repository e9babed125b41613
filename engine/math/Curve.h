#pragma once
#include <algorithm>
#include <vector>

namespace eng {

// A float curve of keyframes with in and out tangents, evaluated as a cubic Hermite
// spline between neighbouring keys and clamped to the first and last key outside them.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at this key
  float outTangent = 0.0f;  // slope leaving this key
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
  }
  bool empty() const { return keys_.empty(); }

  float Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // NaN too: never past the keys
    if (t >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  }

 private:
  void Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
  std::vector<Keyframe> keys_;
};

}  // namespace eng
