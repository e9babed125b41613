#pragma once
#include <vector>

namespace eng {

// A sound the mixer plays: mono samples in -1..1 at the mixer's rate. Made by code at
// start-up, so it never has to be read or decoded.
struct SoundClip {
  static constexpr int kSampleRate = 48000;
  std::vector<float> samples;
  bool loops = false;  // music: starts again at the first sample after the last
};

}  // namespace eng
