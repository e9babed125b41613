#include "game/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::synth {

namespace {

constexpr int kRetuneEvery = 32;  // samples between filter retunes while a cutoff sweeps

// Runs a Shape over `length` samples; the first and last level are exactly zero.
class Envelope {
 public:
  Envelope(const Shape& shape, int length)
      : _length(length),
        _attack(std::max(1, SamplesFor(shape.attack))),
        _release(std::clamp(SamplesFor(shape.release), 1, std::max(1, length - 1))),
        _fall(shape.decay > 0 ? std::exp(-1.0f / (shape.decay * kRate)) : 1.0f),
        _perAttack(1.0f / static_cast<float>(_attack)),
        _perRelease(1.0f / static_cast<float>(_release)) {}

  float Next() {
    float level;
    if (_at < _attack) {
      level = static_cast<float>(_at) * _perAttack;
    } else {
      level = _held;
      _held *= _fall;
    }
    const int left = _length - 1 - _at;
    if (left < _release) level *= static_cast<float>(std::max(left, 0)) * _perRelease;
    ++_at;
    return level;
  }

 private:
  int _length, _attack, _release;
  float _fall, _perAttack, _perRelease, _held = 1.0f;
  int _at = 0;
};

// Softens the corner a naive saw or square has once a period, which would otherwise fold
// back as a whine above the note.
float EdgeSmoothing(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// The fraction of a phase in 0..1. Plain std::floor is a library call on the baseline x86-64
// target, and this runs for every sample of every voice.
float Wrap(float phase) {
  const float fraction = phase - static_cast<float>(static_cast<int>(phase));
  return fraction < 0.0f ? fraction + 1.0f : fraction;
}

// SineOfPhase for a phase already in 0..1: a parabola through the half periods, bent once
// more toward the true curve.
float SineInPeriod(float phase) {
  const float u = phase - 0.5f;
  float y = 8.0f * u - 16.0f * u * std::abs(u);
  y = 0.225f * (y * std::abs(y) - y) + y;
  return -y;
}

float WaveAt(Wave wave, float phase, float step, float duty) {
  switch (wave) {
    case Wave::kSine: return SineInPeriod(phase);
    case Wave::kTriangle:
      // Offset a quarter so the wave starts from zero like the sine.
      return 4.0f * std::abs(Wrap(phase + 0.75f) - 0.5f) - 1.0f;
    case Wave::kSaw: return 2.0f * phase - 1.0f - EdgeSmoothing(phase, step);
    case Wave::kSquare:
      return (phase < duty ? 1.0f : -1.0f) + EdgeSmoothing(phase, step) -
             EdgeSmoothing(Wrap(phase + 1.0f - duty), step);
  }
  return 0.0f;
}

// Grows the buffer to hold [at, at + length) and tells where the voice starts.
int Reserve(std::vector<float>& out, float start, int length) {
  const int at = SamplesFor(start);
  if (static_cast<int>(out.size()) < at + length) out.resize(static_cast<std::size_t>(at + length), 0.0f);
  return at;
}

// Per-sample factor of an exponential sweep from `from` to `to` over `samples`.
double SweepFactor(float from, float to, int samples) {
  if (to <= 0 || from <= 0 || samples <= 0) return 1.0;
  return std::pow(static_cast<double>(to) / from, 1.0 / samples);
}

}  // namespace

int SamplesFor(float seconds) { return static_cast<int>(std::lround(std::max(0.0f, seconds) * kRate)); }

float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

float Noise::Next() {
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(static_cast<std::int32_t>(_state)) * (1.0f / 2147483648.0f);
}

float SineOfPhase(float phase) { return SineInPeriod(Wrap(phase)); }

void Filter::Tune(float hz, float resonance) {
  const float clamped = std::clamp(hz, 10.0f, 0.45f * kRate);
  _g = std::tan(std::numbers::pi_v<float> * clamped / kRate);
  _k = 1.0f / std::max(resonance, 0.1f);
  _a1 = 1.0f / (1.0f + _g * (_g + _k));
  _a2 = _g * _a1;
  _a3 = _g * _a2;
}

Filter::Out Filter::Step(float in) {
  const float v3 = in - _s2;
  const float v1 = _a1 * _s1 + _a2 * v3;
  const float v2 = _s2 + _a2 * _s1 + _a3 * v3;
  _s1 = 2.0f * v1 - _s1;
  _s2 = 2.0f * v2 - _s2;
  return {v2, v1, in - _k * v1 - v2};
}

namespace {

// The body of AddTone, built once per wave and with or without the filter, so the loop that
// runs for every sample of every voice carries no choices it could make once.
template <Wave kWave, bool kFiltered>
void DrawTone(float* out, int length, const Tone& tone) {
  Envelope level(tone.shape, length);
  const int glideSamples = tone.glide > 0 ? std::min(length, SamplesFor(tone.glide)) : length;
  const double glide = SweepFactor(tone.hz, tone.endHz, glideSamples);
  const double sweep = SweepFactor(tone.cutoff, tone.endCutoff, length);
  // The first-order size of a semitone keeps the wobble to one multiply a sample.
  const float wobble = tone.vibratoDepth * 0.0578f;

  Filter filter;
  double cutoff = tone.cutoff;
  if (kFiltered) filter.Tune(tone.cutoff, tone.resonance);
  double hz = tone.hz;
  float phase = 0.0f, vibratoPhase = 0.0f;
  for (int i = 0; i < length; ++i) {
    float step = static_cast<float>(hz) * (1.0f / kRate);
    if (wobble != 0.0f) {
      step *= 1.0f + wobble * SineInPeriod(vibratoPhase);
      vibratoPhase += tone.vibratoHz / kRate;
      if (vibratoPhase >= 1.0f) vibratoPhase -= 1.0f;
    }
    float sample = WaveAt(kWave, phase, step, tone.duty);
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
    if (i < glideSamples) hz *= glide;

    if constexpr (kFiltered) {
      if (sweep != 1.0 && i % kRetuneEvery == 0) filter.Tune(static_cast<float>(cutoff), tone.resonance);
      cutoff *= sweep;
      sample = filter.Step(sample).low;
    }
    out[i] += sample * level.Next() * tone.gain;
  }
}

template <Wave kWave>
void DrawTone(float* out, int length, const Tone& tone) {
  if (tone.cutoff > 0)
    DrawTone<kWave, true>(out, length, tone);
  else
    DrawTone<kWave, false>(out, length, tone);
}

}  // namespace

void AddTone(std::vector<float>& out, const Tone& tone) {
  const int length = SamplesFor(tone.length);
  const int first = Reserve(out, tone.start, length);  // may grow the buffer: before data()
  float* at = out.data() + first;
  switch (tone.wave) {
    case Wave::kSine: return DrawTone<Wave::kSine>(at, length, tone);
    case Wave::kTriangle: return DrawTone<Wave::kTriangle>(at, length, tone);
    case Wave::kSaw: return DrawTone<Wave::kSaw>(at, length, tone);
    case Wave::kSquare: return DrawTone<Wave::kSquare>(at, length, tone);
  }
}

void AddBell(std::vector<float>& out, const Bell& bell) {
  const int length = SamplesFor(bell.length);
  const int at = Reserve(out, bell.start, length);
  Envelope level(bell.shape, length);
  const double glide = SweepFactor(bell.hz, bell.endHz, length);
  // The bend is given in radians; the phase runs in periods.
  const float bend = bell.index / (2.0f * std::numbers::pi_v<float>);
  double hz = bell.hz;
  float carrier = 0.0f, modulator = 0.0f;
  for (int i = 0; i < length; ++i) {
    const float envelope = level.Next();
    const float sample = SineOfPhase(carrier + bend * envelope * SineInPeriod(modulator));
    const float step = static_cast<float>(hz) / kRate;
    // Stepping back a whole period keeps the phases in 0..1 with a short chain from one
    // sample to the next; the ratio may carry the modulator past 1 by more than one step.
    carrier += step;
    if (carrier >= 1.0f) carrier -= 1.0f;
    modulator += step * bell.ratio;
    if (modulator >= 1.0f) modulator = Wrap(modulator);
    hz *= glide;
    out[static_cast<std::size_t>(at + i)] += sample * envelope * bell.gain;
  }
}

void AddHiss(std::vector<float>& out, const Hiss& hiss) {
  const int length = SamplesFor(hiss.length);
  const int at = Reserve(out, hiss.start, length);
  Envelope level(hiss.shape, length);
  const double sweep = SweepFactor(hiss.hz, hiss.endHz, length);
  Noise noise(hiss.seed);
  Filter filter;
  filter.Tune(hiss.hz, hiss.resonance);
  double hz = hiss.hz;
  const int hold = std::max(1, hiss.hold);
  float value = 0.0f;
  for (int i = 0; i < length; ++i) {
    if (i % hold == 0) value = noise.Next();
    if (sweep != 1.0 && i % kRetuneEvery == 0) filter.Tune(static_cast<float>(hz), hiss.resonance);
    hz *= sweep;
    const Filter::Out f = filter.Step(value);
    const float sample = hiss.pass == Pass::kLow ? f.low : hiss.pass == Pass::kBand ? f.band : f.high;
    out[static_cast<std::size_t>(at + i)] += sample * level.Next() * hiss.gain;
  }
}

void SweepLowPass(std::vector<float>& samples, float hz, float endHz, float resonance) {
  const double sweep = SweepFactor(hz, endHz, static_cast<int>(samples.size()));
  Filter filter;
  double cutoff = hz;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i % kRetuneEvery == 0) filter.Tune(static_cast<float>(cutoff), resonance);
    cutoff *= sweep;
    samples[i] = filter.Step(samples[i]).low;
  }
}

void MixInto(std::vector<float>& out, const std::vector<float>& in, float start) {
  const int at = Reserve(out, start, static_cast<int>(in.size()));
  for (std::size_t i = 0; i < in.size(); ++i) out[static_cast<std::size_t>(at) + i] += in[i];
}

float Loudest(const std::vector<float>& samples) {
  // Eight running maxima side by side, so the compiler can keep them in one vector register.
  float lanes[8] = {};
  const std::size_t whole = samples.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8)
    for (std::size_t k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], std::abs(samples[i + k]));
  float loudest = 0.0f;
  for (float lane : lanes) loudest = std::max(loudest, lane);
  for (std::size_t i = whole; i < samples.size(); ++i) loudest = std::max(loudest, std::abs(samples[i]));
  return loudest;
}

float Mean(const std::vector<float>& samples) {
  if (samples.empty()) return 0.0f;
  double lanes[8] = {};
  const std::size_t whole = samples.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8)
    for (std::size_t k = 0; k < 8; ++k) lanes[k] += samples[i + k];
  double sum = 0;
  for (double lane : lanes) sum += lane;
  for (std::size_t i = whole; i < samples.size(); ++i) sum += samples[i];
  return static_cast<float>(sum / static_cast<double>(samples.size()));
}

void SetPeak(std::vector<float>& samples, float peak) {
  const float loudest = Loudest(samples);
  if (loudest <= 0.0f) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

void FinishEffect(std::vector<float>& samples, float peak) {
  // A gentle high pass (about 15 Hz) takes out the offset a thud's lopsided swing leaves.
  constexpr float kKeep = 0.998f;
  float lastIn = 0.0f, lastOut = 0.0f;
  for (float& s : samples) {
    const float in = s;
    s = in - lastIn + kKeep * lastOut;
    lastIn = in;
    lastOut = s;
  }
  const int n = static_cast<int>(samples.size());
  const int fadeIn = std::min(n / 2, SamplesFor(0.0005f));
  const int fadeOut = std::min(n / 2, SamplesFor(0.004f));
  for (int i = 0; i < fadeIn; ++i) samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / fadeIn;
  for (int i = 0; i < fadeOut; ++i) samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fadeOut;
  SetPeak(samples, peak);
}

}  // namespace game::synth
