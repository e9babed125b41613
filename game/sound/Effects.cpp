#include "game/sound/Effects.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/sound/Synth.h"

namespace game::effects {

using namespace synth;

namespace {

eng::SoundClip Finished(std::vector<float> samples, float peak) {
  FinishEffect(samples, peak);
  return eng::SoundClip{std::move(samples), false};
}

// A short fall in pitch under a fast decay: the body of every thud and kick.
Tone Thump(float start, float length, float hz, float endHz, float glide, float decay, float gain) {
  Tone t;
  t.start = start;
  t.length = length;
  t.hz = hz;
  t.endHz = endHz;
  t.glide = glide;
  t.shape = {0.0008f, decay, length * 0.3f};
  t.gain = gain;
  return t;
}

// A brass-like note: a saw whose low pass opens as it sounds, like a horn being blown harder.
Tone Horn(float start, float length, float note, float gain) {
  Tone t;
  t.start = start;
  t.length = length;
  t.wave = Wave::kSaw;
  t.hz = NoteHz(note);
  t.shape = {0.015f, length > 0.3f ? 0.9f : 0.25f, std::min(0.08f, length * 0.4f)};
  t.cutoff = 900.0f;
  t.endCutoff = 4200.0f;
  t.gain = gain;
  if (length > 0.3f) {
    t.vibratoHz = 5.5f;
    t.vibratoDepth = 0.12f;
  }
  return t;
}

}  // namespace

eng::SoundClip PartPickup() {
  std::vector<float> s;
  Tone blip;
  blip.length = 0.15f;
  blip.wave = Wave::kSquare;
  blip.duty = 0.25f;
  blip.hz = 660.0f;
  blip.endHz = 1760.0f;
  blip.glide = 0.07f;
  blip.shape = {0.002f, 0.06f, 0.03f};
  blip.cutoff = 6000.0f;
  blip.gain = 0.5f;
  AddTone(s, blip);
  Tone sparkle;
  sparkle.start = 0.05f;
  sparkle.length = 0.11f;
  sparkle.hz = 1760.0f;
  sparkle.endHz = 2640.0f;
  sparkle.glide = 0.03f;
  sparkle.shape = {0.002f, 0.05f, 0.03f};
  sparkle.gain = 0.45f;
  AddTone(s, sparkle);
  return Finished(std::move(s), 0.8f);
}

eng::SoundClip PartDeliver() {
  std::vector<float> s;
  // Up a fourth, G to C: it lands home.
  const float notes[] = {79.0f, 84.0f};
  for (int i = 0; i < 2; ++i) {
    Bell chime;
    chime.start = 0.11f * i;
    chime.length = i == 0 ? 0.45f : 0.65f;
    chime.hz = NoteHz(notes[i]);
    chime.ratio = 2.0f;
    chime.index = 1.6f;
    chime.shape = {0.002f, i == 0 ? 0.16f : 0.24f, 0.1f};
    chime.gain = 0.7f;
    AddBell(s, chime);
    Tone shimmer;
    shimmer.start = chime.start;
    shimmer.length = chime.length * 0.7f;
    shimmer.hz = chime.hz * 3.0f;
    shimmer.shape = {0.002f, 0.06f, 0.05f};
    shimmer.gain = 0.12f;
    AddTone(s, shimmer);
  }
  return Finished(std::move(s), 0.8f);
}

eng::SoundClip BaseComplete() {
  std::vector<float> s;
  // C major climbing two octaves, the last three notes left ringing together as a chord.
  const float notes[] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i) {
    const bool last = i >= 3;
    const float start = 0.065f * i;
    Tone step;
    step.start = start;
    step.length = last ? 1.25f - start : 0.16f;
    step.wave = Wave::kSquare;
    step.hz = NoteHz(notes[i]);
    step.shape = {0.002f, last ? 0.35f : 0.07f, last ? 0.3f : 0.04f};
    step.cutoff = 4500.0f;
    step.gain = 0.22f;
    AddTone(s, step);
    Bell ring;
    ring.start = start;
    ring.length = step.length;
    ring.hz = step.hz;
    ring.ratio = 3.0f;
    ring.index = 1.2f;
    ring.shape = {0.002f, last ? 0.4f : 0.1f, step.shape.release};
    ring.gain = 0.4f;
    AddBell(s, ring);
  }
  Tone rise;
  rise.start = 0.3f;
  rise.length = 0.6f;
  rise.hz = 1200.0f;
  rise.endHz = 4800.0f;
  rise.shape = {0.2f, 0.0f, 0.35f};
  rise.gain = 0.08f;
  AddTone(s, rise);
  return Finished(std::move(s), 0.85f);
}

eng::SoundClip RunnerKnockdown() {
  std::vector<float> s;
  AddTone(s, Thump(0.0f, 0.3f, 180.0f, 45.0f, 0.12f, 0.09f, 1.0f));
  Hiss dust;
  dust.length = 0.12f;
  dust.pass = Pass::kLow;
  dust.hz = 900.0f;
  dust.endHz = 200.0f;
  dust.shape = {0.001f, 0.03f, 0.03f};
  dust.gain = 0.7f;
  dust.seed = 11;
  AddHiss(s, dust);
  // The cartoon part: a wobbly tone falling away, like the wind knocked out of the runner.
  Tone bwoop;
  bwoop.start = 0.04f;
  bwoop.length = 0.45f;
  bwoop.wave = Wave::kTriangle;
  bwoop.hz = 700.0f;
  bwoop.endHz = 160.0f;
  bwoop.shape = {0.01f, 0.25f, 0.1f};
  bwoop.vibratoHz = 9.0f;
  bwoop.vibratoDepth = 0.5f;
  bwoop.gain = 0.45f;
  AddTone(s, bwoop);
  return Finished(std::move(s), 0.8f);
}

eng::SoundClip CarApproach() {
  std::vector<float> s;
  Tone engine;
  engine.length = 0.6f;
  engine.wave = Wave::kSaw;
  engine.hz = 70.0f;
  engine.endHz = 140.0f;
  engine.shape = {0.35f, 0.0f, 0.06f};
  engine.cutoff = 400.0f;
  engine.endCutoff = 1800.0f;
  engine.resonance = 1.2f;
  engine.vibratoHz = 25.0f;
  engine.vibratoDepth = 0.8f;
  engine.gain = 0.6f;
  AddTone(s, engine);
  Hiss whoosh;
  whoosh.length = 0.6f;
  whoosh.hz = 400.0f;
  whoosh.endHz = 3000.0f;
  whoosh.resonance = 0.8f;
  whoosh.shape = {0.4f, 0.0f, 0.12f};
  whoosh.gain = 0.9f;
  whoosh.seed = 23;
  AddHiss(s, whoosh);
  // A toy horn a major third wide, bending up as the car closes in.
  for (float note : {67.0f, 71.0f}) {
    Tone horn;
    horn.start = 0.32f;
    horn.length = 0.26f;
    horn.wave = Wave::kSquare;
    horn.hz = NoteHz(note);
    horn.endHz = NoteHz(note + 1.0f);
    horn.shape = {0.01f, 0.0f, 0.05f};
    horn.cutoff = 2000.0f;
    horn.gain = 0.22f;
    AddTone(s, horn);
  }
  return Finished(std::move(s), 0.8f);
}

eng::SoundClip CarHit() {
  std::vector<float> s;
  AddTone(s, Thump(0.0f, 0.4f, 130.0f, 38.0f, 0.15f, 0.12f, 1.0f));
  Hiss crunch;
  crunch.length = 0.3f;
  crunch.pass = Pass::kLow;
  crunch.hz = 5000.0f;
  crunch.endHz = 600.0f;
  crunch.shape = {0.001f, 0.07f, 0.05f};
  crunch.gain = 0.9f;
  crunch.seed = 5;
  crunch.hold = 6;
  AddHiss(s, crunch);
  Hiss rattle;
  rattle.start = 0.05f;
  rattle.length = 0.35f;
  rattle.hz = 2500.0f;
  rattle.resonance = 3.0f;
  rattle.shape = {0.001f, 0.1f, 0.1f};
  rattle.gain = 0.5f;
  rattle.seed = 6;
  rattle.hold = 3;
  AddHiss(s, rattle);
  Bell panel;
  panel.length = 0.6f;
  panel.hz = 420.0f;
  panel.ratio = 2.41f;
  panel.index = 4.0f;
  panel.shape = {0.001f, 0.12f, 0.1f};
  panel.gain = 0.35f;
  AddBell(s, panel);
  Bell bolt = panel;
  bolt.length = 0.4f;
  bolt.hz = 1130.0f;
  bolt.ratio = 1.53f;
  bolt.index = 3.0f;
  bolt.shape.decay = 0.08f;
  bolt.gain = 0.25f;
  AddBell(s, bolt);
  return Finished(std::move(s), 0.85f);
}

eng::SoundClip BoardSnap() {
  std::vector<float> s;
  Hiss click;
  click.length = 0.012f;
  click.pass = Pass::kHigh;
  click.hz = 4000.0f;
  click.shape = {0.0003f, 0.003f, 0.004f};
  click.seed = 3;
  AddHiss(s, click);
  AddTone(s, Thump(0.0f, 0.03f, 900.0f, 500.0f, 0.01f, 0.008f, 0.5f));
  Bell ring;
  ring.length = 0.12f;
  ring.hz = 2300.0f;
  ring.ratio = 1.41f;
  ring.index = 2.5f;
  ring.shape = {0.0005f, 0.03f, 0.03f};
  ring.gain = 0.5f;
  AddBell(s, ring);
  Bell tick = ring;
  tick.length = 0.08f;
  tick.hz = 3550.0f;
  tick.ratio = 2.7f;
  tick.index = 1.5f;
  tick.shape.decay = 0.02f;
  tick.gain = 0.3f;
  AddBell(s, tick);
  return Finished(std::move(s), 0.8f);
}

eng::SoundClip BoardSlideBack() {
  std::vector<float> s;
  Tone slide;
  slide.length = 0.36f;
  slide.wave = Wave::kTriangle;
  slide.hz = 880.0f;
  slide.endHz = 330.0f;
  slide.shape = {0.02f, 0.25f, 0.1f};
  slide.cutoff = 3000.0f;
  slide.gain = 0.7f;
  AddTone(s, slide);
  Hiss rub;
  rub.length = 0.34f;
  rub.hz = 1800.0f;
  rub.endHz = 700.0f;
  rub.resonance = 0.7f;
  rub.shape = {0.03f, 0.2f, 0.1f};
  rub.gain = 0.25f;
  rub.seed = 17;
  AddHiss(s, rub);
  return Finished(std::move(s), 0.7f);
}

eng::SoundClip Punch() {
  std::vector<float> s;
  // Air cut by a fist: a band of noise sweeping up as it swells, then gone.
  Hiss swish;
  swish.length = 0.2f;
  swish.hz = 500.0f;
  swish.endHz = 2600.0f;
  swish.resonance = 1.4f;
  swish.shape = {0.09f, 0.05f, 0.08f};
  swish.seed = 29;
  AddHiss(s, swish);
  Hiss body = swish;
  body.pass = Pass::kLow;
  body.hz = 300.0f;
  body.endHz = 900.0f;
  body.resonance = 0.7f;
  body.gain = 0.5f;
  body.seed = 31;
  AddHiss(s, body);
  return Finished(std::move(s), 0.75f);
}

eng::SoundClip PunchHit() {
  std::vector<float> s;
  AddTone(s, Thump(0.0f, 0.28f, 160.0f, 48.0f, 0.07f, 0.07f, 1.0f));
  Hiss smack;
  smack.length = 0.05f;
  smack.pass = Pass::kLow;
  smack.hz = 6000.0f;
  smack.endHz = 800.0f;
  smack.shape = {0.0005f, 0.012f, 0.02f};
  smack.gain = 0.8f;
  smack.seed = 41;
  AddHiss(s, smack);
  Bell plate;
  plate.length = 0.22f;
  plate.hz = 780.0f;
  plate.ratio = 2.63f;
  plate.index = 3.5f;
  plate.shape = {0.0008f, 0.05f, 0.05f};
  plate.gain = 0.35f;
  AddBell(s, plate);
  Bell edge = plate;
  edge.length = 0.15f;
  edge.hz = 1950.0f;
  edge.ratio = 1.37f;
  edge.index = 2.0f;
  edge.shape.decay = 0.03f;
  edge.gain = 0.2f;
  AddBell(s, edge);
  return Finished(std::move(s), 0.85f);
}

eng::SoundClip Knockout() {
  std::vector<float> s;
  AddTone(s, Thump(0.0f, 0.6f, 120.0f, 35.0f, 0.2f, 0.2f, 1.0f));
  Hiss smash;
  smash.length = 0.45f;
  smash.pass = Pass::kLow;
  smash.hz = 4000.0f;
  smash.endHz = 300.0f;
  smash.shape = {0.001f, 0.1f, 0.1f};
  smash.gain = 0.8f;
  smash.seed = 47;
  smash.hold = 4;
  AddHiss(s, smash);
  // The bell rung by the fall, sagging an octave as it dies away.
  Bell clang;
  clang.start = 0.02f;
  clang.length = 1.45f;
  clang.hz = 880.0f;
  clang.endHz = 440.0f;
  clang.ratio = 1.41f;
  clang.index = 3.0f;
  clang.shape = {0.002f, 0.45f, 0.3f};
  clang.gain = 0.55f;
  AddBell(s, clang);
  Bell overtone = clang;
  overtone.length = 1.2f;
  overtone.hz = 1320.0f;
  overtone.endHz = 660.0f;
  overtone.ratio = 2.76f;
  overtone.index = 2.0f;
  overtone.shape.decay = 0.3f;
  overtone.gain = 0.3f;
  AddBell(s, overtone);
  return Finished(std::move(s), 0.9f);
}

eng::SoundClip ResultsGrow() {
  std::vector<float> s;
  // A soft C major pad opening up, two saws a note a few cents apart for a chorus.
  std::vector<float> pad;
  for (float note : {60.0f, 64.0f, 67.0f, 72.0f})
    for (float detune : {-0.05f, 0.05f}) {
      Tone saw;
      saw.length = 0.95f;
      saw.wave = Wave::kSaw;
      saw.hz = NoteHz(note + detune);
      saw.shape = {0.6f, 0.0f, 0.3f};
      saw.gain = 0.2f;
      AddTone(pad, saw);
    }
  SweepLowPass(pad, 400.0f, 3500.0f);
  MixInto(s, pad);
  Tone rise;
  rise.length = 0.95f;
  rise.hz = NoteHz(72.0f);
  rise.endHz = NoteHz(84.0f);
  rise.shape = {0.6f, 0.0f, 0.3f};
  rise.gain = 0.2f;
  AddTone(s, rise);
  return Finished(std::move(s), 0.7f);
}

eng::SoundClip ButtonPress() {
  std::vector<float> s;
  AddTone(s, Thump(0.0f, 0.06f, 1400.0f, 420.0f, 0.02f, 0.015f, 1.0f));
  Hiss tick;
  tick.length = 0.006f;
  tick.pass = Pass::kHigh;
  tick.hz = 3000.0f;
  tick.shape = {0.0003f, 0.002f, 0.003f};
  tick.gain = 0.3f;
  tick.seed = 53;
  AddHiss(s, tick);
  return Finished(std::move(s), 0.7f);
}

eng::SoundClip WinSting() {
  std::vector<float> s;
  // A quick climb up the C major chord, then the top C held over the full chord.
  const float climb[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) AddTone(s, Horn(0.12f * i, 0.11f, climb[i], 0.3f));
  std::vector<float> chord;
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
    Tone horn = Horn(0.0f, 1.05f, note, note == 84 ? 0.32f : 0.18f);
    horn.cutoff = 0;
    AddTone(chord, horn);
  }
  const Tone opening = Horn(0, 1.05f, 0, 0);
  SweepLowPass(chord, opening.cutoff, opening.endCutoff);
  MixInto(s, chord, 0.5f);
  Tone root;
  root.start = 0.5f;
  root.length = 1.05f;
  root.wave = Wave::kSquare;
  root.hz = NoteHz(48.0f);
  root.shape = {0.01f, 0.6f, 0.1f};
  root.cutoff = 1200.0f;
  root.gain = 0.25f;
  AddTone(s, root);
  for (int i = 0; i < 3; ++i) {
    Bell sparkle;
    sparkle.start = 0.5f + 0.08f * i;
    sparkle.length = 0.6f;
    sparkle.hz = NoteHz(96.0f + 4.0f * i);
    sparkle.ratio = 3.0f;
    sparkle.index = 0.8f;
    sparkle.shape = {0.002f, 0.15f, 0.1f};
    sparkle.gain = 0.1f;
    AddBell(s, sparkle);
  }
  return Finished(std::move(s), 0.85f);
}

eng::SoundClip LoseSting() {
  std::vector<float> s;
  // Down through C minor, muted, the last note drooping and wavering.
  const float notes[] = {67, 63, 62, 60};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    Tone t;
    t.start = 0.26f * i;
    t.length = last ? 0.62f : 0.24f;
    t.wave = Wave::kSaw;
    t.hz = NoteHz(notes[i]);
    if (last) t.endHz = NoteHz(notes[i] - 0.7f);
    t.shape = {0.02f, last ? 0.5f : 0.3f, last ? 0.25f : 0.06f};
    t.cutoff = 900.0f;
    t.resonance = 1.1f;
    if (last) {
      t.vibratoHz = 6.0f;
      t.vibratoDepth = 0.5f;
    }
    t.gain = 0.5f;
    AddTone(s, t);
    Tone under = t;
    under.wave = Wave::kTriangle;
    under.hz *= 0.5f;
    under.endHz *= 0.5f;
    under.cutoff = 0.0f;
    under.gain = 0.35f;
    AddTone(s, under);
  }
  return Finished(std::move(s), 0.75f);
}

}  // namespace game::effects
