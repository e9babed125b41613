/*
 * Sums the busy effect voices and up to two music tracks into stereo, one frame at a time. Play
 * and PlayMusic only fill slots with a clip pointer, a read position and gains; Render advances
 * those slots, then applies the gliding master gain and the limiter. Nothing here locks, so calls
 * on one mixer must not overlap.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kRate = static_cast<float>(SoundClip::kSampleRate);

// Stops exactly on the target instead of stepping past it; the test for zero gain in MusicSample
// relies on that.
float Approach(float now, float target, float step) {
  return now < target ? std::min(now + step, target) : std::max(now - step, target);
}
}  // namespace

Mixer::Mixer()
    : limiter_(SoundClip::kSampleRate),
      fadeStep_(1.0f / (kMusicFadeSeconds * kRate)),
      masterStep_(1.0f / (kMasterGlideSeconds * kRate)) {}

Mixer::Voice* Mixer::FreeVoice(float loudness) {
  Voice* quietest = nullptr;
  auto level = [](const Voice& v) { return std::max(v.left, v.right); };
  auto left = [](const Voice& v) { return v.clip->samples.size() - v.position; };
  for (Voice& v : voices_) {
    if (!v.clip) return &v;
    if (!quietest || level(v) < level(*quietest) || (level(v) == level(*quietest) && left(v) < left(*quietest)))
      quietest = &v;
  }
  // On equal loudness the new sound wins the slot.
  return level(*quietest) <= loudness ? quietest : nullptr;
}

void Mixer::Play(const SoundClip& clip, float volume, float pan) {
  // Render reads a sample before it checks for the end, so an empty clip must never take a voice.
  if (clip.samples.empty() || volume <= 0.0f) return;
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: volume 0.8 at pan 0.5 gives left 0.4 and right 0.8.
  const float left = volume * std::min(1.0f, 1.0f - pan);
  const float right = volume * std::min(1.0f, 1.0f + pan);
  Voice* v = FreeVoice(std::max(left, right));
  if (!v) return;
  *v = {&clip, 0, left, right};
}

void Mixer::PlayMusic(const SoundClip* clip, float volume) {
  MusicTrack& now = music_[0];
  if (clip == now.clip) {
    now.target = now.volume = clip ? volume : 0.0f;
    return;
  }
  // The loop being left fades from where it is; one already fading out is dropped, as
  // a third loop in quick succession would otherwise need a third slot.
  music_[1] = now;
  music_[1].target = 0.0f;
  now = {clip, 0, 0.0f, clip ? volume : 0.0f, volume};
  // Checked after the old loop has moved to slot 1, so an empty clip still fades that loop out, as
  // null does.
  if (clip && clip->samples.empty()) now.clip = nullptr;
}

float Mixer::MusicSample(MusicTrack& m, float step) {
  if (!m.clip) return 0.0f;
  m.gain = Approach(m.gain, m.target, step);
  const float s = m.clip->samples[m.position] * m.gain;
  if (++m.position >= m.clip->samples.size()) {
    if (m.clip->loops)
      m.position = 0;
    else
      m.clip = nullptr;
  }
  if (m.target == 0.0f && m.gain == 0.0f) m.clip = nullptr;
  return s;
}

void Mixer::Render(float* out, int frames) {
  // Muting only turns the gain down: voices and music keep advancing, so unmuting joins them
  // further on.
  const float masterTarget = muted_ ? 0.0f : master_;
  for (int i = 0; i < frames; ++i) {
    float l = 0.0f, r = 0.0f;
    for (Voice& v : voices_) {
      if (!v.clip) continue;
      const float s = v.clip->samples[v.position];
      l += s * v.left;
      r += s * v.right;
      if (++v.position >= v.clip->samples.size()) {
        if (v.clip->loops)
          v.position = 0;
        else
          v.clip = nullptr;
      }
    }
    // Scaling the step by volume makes a fade from silence last 0.6 s, or 28800 samples, at volume
    // 0.5 as at 1. The 1e-3 floor keeps the step above zero at volume 0.
    const float m = MusicSample(music_[0], fadeStep_ * std::max(music_[0].volume, 1e-3f)) +
                    MusicSample(music_[1], fadeStep_ * std::max(music_[1].volume, 1e-3f));
    masterNow_ = Approach(masterNow_, masterTarget, masterStep_);
    l = (l + m) * masterNow_;
    r = (r + m) * masterNow_;
    limiter_.Process(l, r);
    out[2 * i] = l;
    out[2 * i + 1] = r;
  }
}

void Mixer::Render(std::int16_t* out, int frames) {
  // In slices through a small float buffer on the stack: the callback may not allocate.
  constexpr int kSlice = 256;
  float slice[kSlice * kChannels];
  for (int done = 0; done < frames; done += kSlice) {
    const int n = std::min(kSlice, frames - done);
    Render(slice, n);
    // The limiter keeps samples inside -1..1, so the scaled value fits 16 bits.
    for (int i = 0; i < n * kChannels; ++i)
      out[done * kChannels + i] = static_cast<std::int16_t>(std::lrint(slice[i] * 32767.0f));
  }
}

int Mixer::activeVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace eng
