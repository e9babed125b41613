/*
 * Builds each of the game's sound effects from nothing as a buffer of samples. Every function
 * starts with an empty vector, layers tones, bells and filtered noise into it at start times given
 * in seconds, and ends in Finished, which sets the peak level and hands the buffer over. Thump,
 * Horn and RungWith supply the recurring ingredients. No state is shared between effects, so
 * changing one leaves the others alone unless the change is in a helper.
 */
#include "game/sound/Effects.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/sound/Synth.h"

namespace game::effects {

using namespace synth;

namespace {

// Takes the buffer by value so that callers can move it in; FinishEffect then works on it in
// place. Peaks run from 0.7 for the button, the results and the slide back to 0.9 for the
// knockout, which sets how the effects stand against each other.
std::vector<float> Finished(std::vector<float> samples, float peak) {
  FinishEffect(samples, peak);
  return samples;
}

// A short fall in pitch under a fast decay: the body of every thud and kick.
Tone Thump(float start, float length, float hz, float endHz, float glide, float decay, float gain) {
  // `glide` is shorter than `length` wherever this is used, so the pitch drops early and the rest
  // sounds low. The release grows with the note: 0.3 s gives 0.09 s.
  return {.start = start,
          .length = length,
          .hz = hz,
          .endHz = endHz,
          .glide = glide,
          .shape = {0.0008f, decay, length * 0.3f},
          .gain = gain};
}

// A brass-like note: a saw whose low pass opens as it sounds, like a horn being blown harder.
Tone Horn(float start, float length, float note, float gain) {
  // The 0.3 s line separates the two uses: the 0.11 s notes of the win climb stay plain, while its
  // 1.05 s chord wavers. The release is capped at 0.08 s but takes at most 40 percent of a note,
  // so 0.11 s gets 0.044 s.
  const bool held = length > 0.3f;  // long notes swell and waver
  return {.start = start,
          .length = length,
          .wave = Wave::kSaw,
          .hz = NoteHz(note),
          .shape = {0.015f, held ? 0.9f : 0.25f, std::min(0.08f, length * 0.4f)},
          .gain = gain,
          .vibratoHz = held ? 5.5f : 0.0f,
          .vibratoDepth = held ? 0.12f : 0.0f,
          .cutoff = 900.0f,
          .endCutoff = 4200.0f};
}

// A second ring struck with a first, on a metal of its own: its own pitch, bend, decay and
// level, the first's start, attack and release, so the two sound as one hit.
struct Partial {
  float length = 0, hz = 0;
  float endHz = 0;  // 0 keeps the pitch
  float ratio = 0, index = 0, decay = 0, gain = 0;
};
// Starts from a full copy, so whatever Partial lacks comes from the first ring. The bend is not
// inherited: a Partial without endHz holds its pitch even if the first ring slides.
Bell RungWith(const Bell& first, const Partial& p) {
  Bell b = first;
  b.length = p.length;
  b.hz = p.hz;
  b.endHz = p.endHz;
  b.ratio = p.ratio;
  b.index = p.index;
  b.shape.decay = p.decay;
  b.gain = p.gain;
  return b;
}

}  // namespace

// Two overlapping chirps heard as one climb. The first rises from 660 to 1760 Hz in 0.07 s; the
// second enters at 0.05 s on 1760 Hz and goes on to 2640 Hz, so the join is hidden.
std::vector<float> PartPickup() {
  std::vector<float> s;
  AddTone(s, {.length = 0.15f,
              .wave = Wave::kSquare,
              .hz = 660.0f,
              .endHz = 1760.0f,
              .glide = 0.07f,
              .shape = {0.002f, 0.06f, 0.03f},
              .gain = 0.5f,
              .duty = 0.25f,
              .cutoff = 6000.0f});
  AddTone(s, {.start = 0.05f,
              .length = 0.11f,
              .hz = 1760.0f,
              .endHz = 2640.0f,
              .glide = 0.03f,
              .shape = {0.002f, 0.05f, 0.03f},
              .gain = 0.45f});
  return Finished(std::move(s), 0.8f);
}

std::vector<float> PartDeliver() {
  std::vector<float> s;
  // Up a fourth, G to C: it lands home.
  const float notes[] = {79.0f, 84.0f};
  // The second chime enters at 0.11 s while the first, 0.45 s long, still rings. The higher one is
  // also longer and decays more slowly, which lets the pair come to rest on it.
  for (int i = 0; i < 2; ++i) {
    const Bell chime{.start = 0.11f * i,
                     .length = i == 0 ? 0.45f : 0.65f,
                     .hz = NoteHz(notes[i]),
                     .ratio = 2.0f,
                     .index = 1.6f,
                     .shape = {0.002f, i == 0 ? 0.16f : 0.24f, 0.1f},
                     .gain = 0.7f};
    AddBell(s, chime);
    // A faint overtone at three times the chime's pitch brightens the strike. It takes start,
    // length and pitch from the chime, so retuning the notes carries it along.
    AddTone(s, {.start = chime.start,
                .length = chime.length * 0.7f,
                .hz = chime.hz * 3.0f,
                .shape = {0.002f, 0.06f, 0.05f},
                .gain = 0.12f});
  }
  return Finished(std::move(s), 0.8f);
}

std::vector<float> BaseComplete() {
  std::vector<float> s;
  // C major climbing two octaves, the last three notes left ringing together as a chord.
  const float notes[] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i) {
    const bool last = i >= 3;
    const float start = 0.065f * i;
    // The last three notes start at 0.195, 0.26 and 0.325 s, and each length is 1.25 s less its
    // start, so they all stop together. The first three last 0.16 s against a step of 0.065 s and
    // overlap slightly.
    const Tone step{.start = start,
                    .length = last ? 1.25f - start : 0.16f,
                    .wave = Wave::kSquare,
                    .hz = NoteHz(notes[i]),
                    .shape = {0.002f, last ? 0.35f : 0.07f, last ? 0.3f : 0.04f},
                    .gain = 0.22f,
                    .cutoff = 4500.0f};
    AddTone(s, step);
    // Doubles the square wave with a bell on the same pitch and length, for a struck edge; reading
    // both from `step` keeps the two in line.
    AddBell(s, {.start = start,
                .length = step.length,
                .hz = step.hz,
                .ratio = 3.0f,
                .index = 1.2f,
                .shape = {0.002f, last ? 0.4f : 0.1f, step.shape.release},
                .gain = 0.4f});
  }
  // A quiet shimmer sweeps up two octaves, from 1200 to 4800 Hz, behind the ringing chord. The 0.2
  // s attack keeps it from being heard as one more note.
  AddTone(
      s, {.start = 0.3f, .length = 0.6f, .hz = 1200.0f, .endHz = 4800.0f, .shape = {0.2f, 0.0f, 0.35f}, .gain = 0.08f});
  return Finished(std::move(s), 0.85f);
}

std::vector<float> RivalBaseComplete() {
  std::vector<float> s;
  // Far off and falling: three muted horn notes down a minor line, so a player hears at
  // once that somebody else's base is full, and that it is not their own fanfare.
  const float notes[] = {67.0f, 63.0f, 60.0f};
  for (int i = 0; i < 3; ++i) {
    const bool last = i == 2;
    // Only the last note, at 0.55 s, passes Horn's limit for a held note and wavers. The cutoffs
    // are replaced after the call: the short notes open to 1500 Hz instead of 4200, and the last
    // one closes from 600 to 500.
    Tone note = Horn(0.14f * i, last ? 0.55f : 0.13f, notes[i], 0.3f);
    note.cutoff = 600.0f;
    note.endCutoff = last ? 500.0f : 1500.0f;
    AddTone(s, note);
  }
  // Starts at 0.28 s, the moment the third note does, to give the final note weight.
  AddTone(s, Thump(0.28f, 0.35f, 110.0f, 70.0f, 0.2f, 0.12f, 0.5f));
  return Finished(std::move(s), 0.75f);
}

std::vector<float> RunnerKnockdown() {
  std::vector<float> s;
  // The thud and the noise burst start together as the impact. The wobbling tone follows 0.04 s
  // later, so it does not blur the hit, and carries the effect on to 0.49 s.
  AddTone(s, Thump(0.0f, 0.3f, 180.0f, 45.0f, 0.12f, 0.09f, 1.0f));
  AddHiss(s, {.length = 0.12f,
              .pass = Pass::kLow,
              .hz = 900.0f,
              .endHz = 200.0f,
              .shape = {0.001f, 0.03f, 0.03f},
              .gain = 0.7f,
              .seed = 11});
  // The cartoon part: a wobbly tone falling away, like the wind knocked out of the runner.
  AddTone(s, {.start = 0.04f,
              .length = 0.45f,
              .wave = Wave::kTriangle,
              .hz = 700.0f,
              .endHz = 160.0f,
              .shape = {0.01f, 0.25f, 0.1f},
              .gain = 0.45f,
              .vibratoHz = 9.0f,
              .vibratoDepth = 0.5f});
  return Finished(std::move(s), 0.8f);
}

std::vector<float> CarApproach() {
  std::vector<float> s;
  // Engine and wind noise last 0.6 s each and spend more than half of it swelling, with short
  // releases, so the sound grows toward its end. The engine's pitch rises an octave while its
  // filter opens.
  AddTone(s, {.length = 0.6f,
              .wave = Wave::kSaw,
              .hz = 70.0f,
              .endHz = 140.0f,
              .shape = {0.35f, 0.0f, 0.06f},
              .gain = 0.6f,
              .vibratoHz = 25.0f,
              .vibratoDepth = 0.8f,
              .cutoff = 400.0f,
              .endCutoff = 1800.0f,
              .resonance = 1.2f});
  AddHiss(s, {.length = 0.6f,
              .hz = 400.0f,
              .endHz = 3000.0f,
              .resonance = 0.8f,
              .shape = {0.4f, 0.0f, 0.12f},
              .gain = 0.9f,
              .seed = 23});
  // A toy horn a major third wide, bending up as the car closes in.
  for (float note : {67.0f, 71.0f})
    AddTone(s, {.start = 0.32f,
                .length = 0.26f,
                .wave = Wave::kSquare,
                .hz = NoteHz(note),
                .endHz = NoteHz(note + 1.0f),
                .shape = {0.01f, 0.0f, 0.05f},
                .gain = 0.22f,
                .cutoff = 2000.0f});
  return Finished(std::move(s), 0.8f);
}

std::vector<float> CarHit() {
  std::vector<float> s;
  // Built in layers: a deep thud, a burst of low-passed noise, then a ringing band of debris 0.05
  // s behind it. The noise layers use different seeds so that they do not repeat the same pattern.
  AddTone(s, Thump(0.0f, 0.4f, 130.0f, 38.0f, 0.15f, 0.12f, 1.0f));
  AddHiss(s, {.length = 0.3f,
              .pass = Pass::kLow,
              .hz = 5000.0f,
              .endHz = 600.0f,
              .shape = {0.001f, 0.07f, 0.05f},
              .gain = 0.9f,
              .seed = 5,
              .hold = 6});
  AddHiss(s, {.start = 0.05f,
              .length = 0.35f,
              .hz = 2500.0f,
              .resonance = 3.0f,
              .shape = {0.001f, 0.1f, 0.1f},
              .gain = 0.5f,
              .seed = 6,
              .hold = 3});
  // A ratio that is no whole number puts the overtones off the harmonic series, which sounds like
  // sheet metal; the chimes above use whole ratios for a clear note.
  const Bell panel{
      .length = 0.6f, .hz = 420.0f, .ratio = 2.41f, .index = 4.0f, .shape = {0.001f, 0.12f, 0.1f}, .gain = 0.35f};
  AddBell(s, panel);
  // The second ring is higher, shorter and quieter, so it colours the strike and leaves the
  // panel's own pitch in front.
  AddBell(s, RungWith(panel,
                      {.length = 0.4f, .hz = 1130.0f, .ratio = 1.53f, .index = 3.0f, .decay = 0.08f, .gain = 0.25f}));
  return Finished(std::move(s), 0.85f);
}

std::vector<float> BoardSnap() {
  std::vector<float> s;
  // Everything here starts at zero and is very short: a 12 ms click, a 30 ms knock and a 0.12 s
  // ring. The attacks are well under a millisecond, since a slower one would soften the snap.
  AddHiss(s, {.length = 0.012f, .pass = Pass::kHigh, .hz = 4000.0f, .shape = {0.0003f, 0.003f, 0.004f}, .seed = 3});
  AddTone(s, Thump(0.0f, 0.03f, 900.0f, 500.0f, 0.01f, 0.008f, 0.5f));
  const Bell ring{
      .length = 0.12f, .hz = 2300.0f, .ratio = 1.41f, .index = 2.5f, .shape = {0.0005f, 0.03f, 0.03f}, .gain = 0.5f};
  AddBell(s, ring);
  AddBell(s,
          RungWith(ring, {.length = 0.08f, .hz = 3550.0f, .ratio = 2.7f, .index = 1.5f, .decay = 0.02f, .gain = 0.3f}));
  return Finished(std::move(s), 0.8f);
}

std::vector<float> BoardSlideBack() {
  std::vector<float> s;
  // Tone and noise fall together, the one from 880 to 330 Hz and the other from 1800 to 700 Hz, so
  // they are heard as one movement. The noise stops 0.02 s before the tone.
  AddTone(s, {.length = 0.36f,
              .wave = Wave::kTriangle,
              .hz = 880.0f,
              .endHz = 330.0f,
              .shape = {0.02f, 0.25f, 0.1f},
              .gain = 0.7f,
              .cutoff = 3000.0f});
  AddHiss(s, {.length = 0.34f,
              .hz = 1800.0f,
              .endHz = 700.0f,
              .resonance = 0.7f,
              .shape = {0.03f, 0.2f, 0.1f},
              .gain = 0.25f,
              .seed = 17});
  return Finished(std::move(s), 0.7f);
}

std::vector<float> Punch() {
  std::vector<float> s;
  // Air cut by a fist: a band of noise sweeping up as it swells, then gone.
  const Hiss swish{
      .length = 0.2f, .hz = 500.0f, .endHz = 2600.0f, .resonance = 1.4f, .shape = {0.09f, 0.05f, 0.08f}, .seed = 29};
  AddHiss(s, swish);
  // Copying the swish keeps its length and envelope, so both layers swell and fade as one. The
  // pass, sweep, resonance, gain and seed are replaced to put a duller, quieter noise beneath it.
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

std::vector<float> PunchHit() {
  std::vector<float> s;
  // The same recipe as CarHit on a smaller scale: the thud lasts 0.28 s instead of 0.4, the noise
  // only 0.05 s, and the metal is pitched higher with a shorter ring.
  AddTone(s, Thump(0.0f, 0.28f, 160.0f, 48.0f, 0.07f, 0.07f, 1.0f));
  AddHiss(s, {.length = 0.05f,
              .pass = Pass::kLow,
              .hz = 6000.0f,
              .endHz = 800.0f,
              .shape = {0.0005f, 0.012f, 0.02f},
              .gain = 0.8f,
              .seed = 41});
  const Bell plate{
      .length = 0.22f, .hz = 780.0f, .ratio = 2.63f, .index = 3.5f, .shape = {0.0008f, 0.05f, 0.05f}, .gain = 0.35f};
  AddBell(s, plate);
  AddBell(s, RungWith(plate,
                      {.length = 0.15f, .hz = 1950.0f, .ratio = 1.37f, .index = 2.0f, .decay = 0.03f, .gain = 0.2f}));
  return Finished(std::move(s), 0.85f);
}

std::vector<float> Knockout() {
  std::vector<float> s;
  // The longest and lowest of the thuds, reaching 35 Hz over 0.2 s. It starts 0.02 s ahead of the
  // bell, so the fall is heard before the ring.
  AddTone(s, Thump(0.0f, 0.6f, 120.0f, 35.0f, 0.2f, 0.2f, 1.0f));
  AddHiss(s, {.length = 0.45f,
              .pass = Pass::kLow,
              .hz = 4000.0f,
              .endHz = 300.0f,
              .shape = {0.001f, 0.1f, 0.1f},
              .gain = 0.8f,
              .seed = 47,
              .hold = 4});
  // The bell rung by the fall, sagging an octave as it dies away.
  const Bell clang{.start = 0.02f,
                   .length = 1.45f,
                   .hz = 880.0f,
                   .endHz = 440.0f,
                   .ratio = 1.41f,
                   .index = 3.0f,
                   .shape = {0.002f, 0.45f, 0.3f},
                   .gain = 0.55f};
  AddBell(s, clang);
  // This ring needs an endHz of its own to sag with the first. Both drop by an octave, 880 to 440
  // and 1320 to 660 Hz, which keeps them at three to two all the way down.
  AddBell(s, RungWith(clang, {.length = 1.2f,
                              .hz = 1320.0f,
                              .endHz = 660.0f,
                              .ratio = 2.76f,
                              .index = 2.0f,
                              .decay = 0.3f,
                              .gain = 0.3f}));
  return Finished(std::move(s), 0.9f);
}

std::vector<float> ResultsGrow() {
  std::vector<float> s;
  // A soft C major pad opening up, two saws a note a few cents apart for a chorus.
  std::vector<float> pad;
  // Four notes with two saws each make eight tones. The offsets are 0.05 of a semitone either way,
  // so a pair lies ten cents apart and beats slowly.
  for (float note : {60.0f, 64.0f, 67.0f, 72.0f})
    for (float detune : {-0.05f, 0.05f})
      AddTone(pad, {.length = 0.95f,
                    .wave = Wave::kSaw,
                    .hz = NoteHz(note + detune),
                    .shape = {0.6f, 0.0f, 0.3f},
                    .gain = 0.2f});
  // The pad has a buffer of its own so that one sweep can open all eight saws together. It has to
  // run before the mix, and the rising tone added afterwards stays unfiltered.
  SweepLowPass(pad, 400.0f, 3500.0f);
  MixInto(s, pad);
  AddTone(s, {.length = 0.95f, .hz = NoteHz(72.0f), .endHz = NoteHz(84.0f), .shape = {0.6f, 0.0f, 0.3f}, .gain = 0.2f});
  return Finished(std::move(s), 0.7f);
}

std::vector<float> ButtonPress() {
  std::vector<float> s;
  // A 0.06 s knock carries the press, and 6 ms of high noise adds the click at its front. Both
  // start at zero, so the button answers at once.
  AddTone(s, Thump(0.0f, 0.06f, 1400.0f, 420.0f, 0.02f, 0.015f, 1.0f));
  AddHiss(s, {.length = 0.006f,
              .pass = Pass::kHigh,
              .hz = 3000.0f,
              .shape = {0.0003f, 0.002f, 0.003f},
              .gain = 0.3f,
              .seed = 53});
  return Finished(std::move(s), 0.7f);
}

std::vector<float> WinSting() {
  std::vector<float> s;
  // A quick climb up the C major chord, then the top C held over the full chord.
  const float climb[] = {67, 72, 76, 79};
  // Notes start every 0.12 s and last 0.11 s, which leaves a small gap between them. The fourth
  // ends at 0.47 s, just ahead of the chord at 0.5 s.
  for (int i = 0; i < 4; ++i) AddTone(s, Horn(0.12f * i, 0.11f, climb[i], 0.3f));
  std::vector<float> chord;
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
    // The top C is louder than the other three so that it leads as the melody. At 1.05 s all four
    // count as held in Horn and waver.
    Tone horn = Horn(0.0f, 1.05f, note, note == 84 ? 0.32f : 0.18f);
    // The notes' own filter is cleared because the whole chord goes through a single sweep below;
    // leaving it set would filter them twice.
    horn.cutoff = 0;
    AddTone(chord, horn);
  }
  // This note is never added to a buffer. It is made only to read Horn's cutoffs, so the chord's
  // sweep follows if Horn is retuned.
  const Tone opening = Horn(0, 1.05f, 0, 0);
  SweepLowPass(chord, opening.cutoff, opening.endCutoff);
  // The chord was built from time zero and is moved to 0.5 s here; the bass and the first bell
  // below name the same start themselves.
  MixInto(s, chord, 0.5f);
  AddTone(s, {.start = 0.5f,
              .length = 1.05f,
              .wave = Wave::kSquare,
              .hz = NoteHz(48.0f),
              .shape = {0.01f, 0.6f, 0.1f},
              .gain = 0.25f,
              .cutoff = 1200.0f});
  // Three light bells sprinkled over the chord at 0.5, 0.58 and 0.66 s, each four semitones
  // higher. The last ends at 1.26 s, before the chord does at 1.55 s.
  for (int i = 0; i < 3; ++i)
    AddBell(s, {.start = 0.5f + 0.08f * i,
                .length = 0.6f,
                .hz = NoteHz(96.0f + 4.0f * i),
                .ratio = 3.0f,
                .index = 0.8f,
                .shape = {0.002f, 0.15f, 0.1f},
                .gain = 0.1f});
  return Finished(std::move(s), 0.85f);
}

std::vector<float> LoseSting() {
  std::vector<float> s;
  // Down through C minor, muted, the last note drooping and wavering.
  const float notes[] = {67, 63, 62, 60};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    // Notes start every 0.26 s and last 0.24 s, except the fourth, which runs from 0.78 to 1.4 s.
    // Only that one slides, 0.7 of a semitone down; an endHz of zero leaves the others on pitch.
    const Tone t{.start = 0.26f * i,
                 .length = last ? 0.62f : 0.24f,
                 .wave = Wave::kSaw,
                 .hz = NoteHz(notes[i]),
                 .endHz = last ? NoteHz(notes[i] - 0.7f) : 0.0f,
                 .shape = {0.02f, last ? 0.5f : 0.3f, last ? 0.25f : 0.06f},
                 .gain = 0.5f,
                 .vibratoHz = last ? 6.0f : 0.0f,
                 .vibratoDepth = last ? 0.5f : 0.0f,
                 .cutoff = 900.0f,
                 .resonance = 1.1f};
    AddTone(s, t);
    // Doubles each note an octave lower with a softer wave. Start, length and vibrato come with
    // the copy, and halving endHz as well keeps the droop parallel while a zero stays zero.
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
