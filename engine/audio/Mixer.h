#pragma once
#include <array>
#include <cstdint>

#include "engine/audio/SoftLimiter.h"
#include "engine/audio/SoundClip.h"

namespace eng {

// Our own mixer: effect voices and one music channel summed into interleaved stereo at
// SoundClip::kSampleRate, through master gain, mute and the soft limiter. It knows no
// device and no thread: whoever renders owns it (the device callback, or a test writing
// into a buffer). Nothing here allocates after construction.
//
// Clips are held by address: they must outlive every voice that plays them (eng::Audio
// keeps its clips for its whole life).
class Mixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 24;
  // A change of music fades the old loop out while the new one fades in.
  static constexpr float kMusicFadeSeconds = 0.6f;
  // Mute and master changes glide this long, so switching never clicks.
  static constexpr float kMasterGlideSeconds = 0.01f;

  Mixer();

  // Starts an effect. volume 0..1 (more is allowed, the limiter catches it); pan -1 left,
  // 0 centre (both sides at full volume), +1 right. With every voice busy, the quietest
  // one gives way (the one nearest its end among equals), or the new sound does when
  // it is quieter than all of them.
  void Play(const SoundClip& clip, float volume, float pan = 0.0f);
  // Cross-fades to this loop; the one already playing goes on untouched. Null fades out.
  void PlayMusic(const SoundClip* clip, float volume = 1.0f);
  void StopMusic() { PlayMusic(nullptr); }
  void SetMasterGain(float gain) { master_ = gain; }
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  // Adds nothing up front: writes `frames` stereo frames, overwriting the buffer.
  void Render(float* out, int frames);
  void Render(std::int16_t* out, int frames);

  int activeVoices() const;
  const SoundClip* music() const { return music_[0].clip; }

 private:
  struct Voice {
    const SoundClip* clip = nullptr;
    std::uint32_t position = 0;
    float left = 0.0f, right = 0.0f;
  };
  struct MusicTrack {
    const SoundClip* clip = nullptr;
    std::uint32_t position = 0;
    float gain = 0.0f;    // the fade, now
    float target = 0.0f;  // 0 or the track's volume
    float volume = 0.0f;
  };
  Voice* FreeVoice(float loudness);
  static float MusicSample(MusicTrack& m, float step);

  std::array<Voice, kMaxVoices> voices_{};
  std::array<MusicTrack, 2> music_{};  // [0] the current loop, [1] the one fading out
  SoftLimiter limiter_;
  float master_ = 1.0f;
  float masterNow_ = 1.0f;
  bool muted_ = false;
  float fadeStep_;    // music gain change per sample
  float masterStep_;  // master gain change per sample
};

}  // namespace eng
