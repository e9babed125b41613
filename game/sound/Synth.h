#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundClip.h"

// The building blocks every sound of the game is drawn with: oscillators, seeded noise,
// envelopes and a filter, each adding itself into a buffer of mono samples.
namespace game::synth {

inline constexpr int kRate = eng::SoundClip::kSampleRate;

int SamplesFor(float seconds);
// Note number to pitch: 69 is the A at 440 Hz, 60 the middle C.
float NoteHz(float note);

// White noise from our own generator, so a clip is the same on every run and machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
  float Next();  // -1..1

 private:
  std::uint32_t _state;
};

// One sine period over phase 0..1; a polynomial close to std::sin (within 0.001) that costs
// a few multiplies, since the music draws millions of samples at start-up.
float SineOfPhase(float phase);

// Low, band and high pass from one resonant two-pole filter; the cutoff may move every sample.
class Filter {
 public:
  void Tune(float hz, float resonance);  // resonance 0.5 is soft, 5 rings
  struct Out {
    float low, band, high;
  };
  Out Step(float in);

 private:
  float _g = 0.1f, _k = 1.4f, _a1 = 0, _a2 = 0, _a3 = 0;
  float _s1 = 0, _s2 = 0;
};

enum class Wave { kSine, kTriangle, kSaw, kSquare };
enum class Pass { kLow, kBand, kHigh };

// A level over time: a straight rise, then a fall by 1/e every `decay` seconds (0 holds), and
// a straight fade to nothing over the last `release` seconds, so every voice ends at zero.
struct Shape {
  float attack = 0.002f;
  float decay = 0.0f;
  float release = 0.01f;
};

// A pitched voice: one oscillator gliding from `hz` to `endHz` (exponentially, over `glide`
// seconds or the whole length), optionally through a low pass that can sweep too.
struct Tone {
  float start = 0;  // seconds into the buffer
  float length = 0.1f;
  Wave wave = Wave::kSine;
  float hz = 440;
  float endHz = 0;  // 0 keeps the pitch
  float glide = 0;  // 0 glides over the whole length
  Shape shape;
  float gain = 1;
  float duty = 0.5f;       // of the square
  float vibratoHz = 0;     // a wobble in pitch...
  float vibratoDepth = 0;  // ...of this many semitones
  float cutoff = 0;        // low pass in Hz, 0 for none
  float endCutoff = 0;     // 0 keeps the cutoff
  float resonance = 0.7f;
};

// A bell or clang: a sine whose phase is bent by a second sine at `ratio` times its pitch;
// the bend fades with the level, so the strike is bright and the ring pure.
struct Bell {
  float start = 0;
  float length = 0.5f;
  float hz = 880;
  float endHz = 0;
  float ratio = 1.4f;  // off whole numbers sounds metallic
  float index = 2.0f;  // depth of the bend at the strike
  Shape shape{0.001f, 0.2f, 0.02f};
  float gain = 1;
};

// Filtered noise: hiss, whoosh, crunch; the filter may sweep from `hz` to `endHz`.
struct Hiss {
  float start = 0;
  float length = 0.1f;
  Pass pass = Pass::kBand;
  float hz = 1000;
  float endHz = 0;
  float resonance = 1.0f;
  Shape shape;
  float gain = 1;
  std::uint32_t seed = 1;
  int hold = 1;  // keeps each noise value this many samples: gritty, for crunches
};

void AddTone(std::vector<float>& out, const Tone& tone);
void AddBell(std::vector<float>& out, const Bell& bell);
void AddHiss(std::vector<float>& out, const Hiss& hiss);

// One low pass over a whole buffer: voices that sweep together share it, which costs a
// fraction of filtering each.
void SweepLowPass(std::vector<float>& samples, float hz, float endHz, float resonance = 0.7f);
void MixInto(std::vector<float>& out, const std::vector<float>& in, float start = 0);

// Makes a buffer ready to play: no DC, faded in and out over a few samples so it neither
// starts nor stops with a click, and its loudest sample at `peak`.
void FinishEffect(std::vector<float>& samples, float peak);
float Loudest(const std::vector<float>& samples);  // the largest size of any sample
float Mean(const std::vector<float>& samples);
// Scales so the loudest sample is `peak`; a silent buffer stays silent.
void SetPeak(std::vector<float>& samples, float peak);

}  // namespace game::synth
