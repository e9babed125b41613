/*
 * Scores two eight-bar loops as text patterns and draws them with small synth voices. ReadPattern
 * turns the tokens into notes, a Track pairs them with a voice and a gain, and Loop passes the
 * tracks through RenderLoop and then FinishLoop. RenderLoop hands a voice a silent buffer for one
 * note, so the voice can layer tones and filter their sum without touching other notes. No state
 * is kept between calls.
 */
#include "game/sound/Music.h"

#include <string>
#include <string_view>
#include <vector>

#include "game/sound/Sequencer.h"
#include "game/sound/Synth.h"

namespace game::music {

using namespace synth;

namespace {

// Samples in a sixteenth at `bpm`, chosen so it comes out whole and the loop closes exactly.
constexpr int StepSamples(int bpm) { return kRate * 60 / (bpm * 4); }
// 128 steps are 32 beats: 15 seconds at 128 bpm, 12.8 at 150. The four-bar chord patterns play
// twice in that, the one-bar drums eight times.
constexpr int kLoopSteps = 8 * kStepsPerBar;

// ReadPattern picks a chord by the bar within the pattern, so a one-bar figure must be written out
// four times to meet four chords; left at one bar it would stay on the first. The space after each
// copy keeps tokens from running together, as '.' and '1' would into '.1'.
std::string Repeat(std::string_view bar, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) (out += bar) += ' ';
  return out;
}

float Seconds(int samples) { return static_cast<float>(samples) / kRate; }

// ---- drums, shared by both loops

void Kick(std::vector<float>& out, int, float, float velocity) {
  // The drum voices ignore the length and pitch passed in and set their own: 0.2 s here, though a
  // step at 128 bpm lasts about 0.117 s.
  AddTone(out, {.length = 0.2f,
                .hz = 150.0f,
                .endHz = 48.0f,
                .glide = 0.05f,
                .shape = {0.0008f, 0.07f, 0.05f},
                .gain = velocity});
}

void Clap(std::vector<float>& out, int, float, float velocity) {
  AddHiss(out, {.length = 0.13f,
                .hz = 1400.0f,
                .resonance = 1.2f,
                .shape = {0.001f, 0.035f, 0.04f},
                .gain = velocity,
                .seed = 101});
  AddTone(out, {.length = 0.06f,
                .wave = Wave::kTriangle,
                .hz = 220.0f,
                .endHz = 180.0f,
                .shape = {0.001f, 0.02f, 0.02f},
                .gain = 0.4f * velocity});
}

void Hat(std::vector<float>& out, int, float, float velocity) {
  AddHiss(out, {.length = 0.04f,
                .pass = Pass::kHigh,
                .hz = 8000.0f,
                .shape = {0.0005f, 0.012f, 0.015f},
                .gain = velocity,
                .seed = 103});
}

// ---- the run's voices: round and toy-like

void RunBass(std::vector<float>& out, int samples, float hz, float velocity) {
  Tone t{
      .length = Seconds(samples), .wave = Wave::kTriangle, .hz = hz, .shape = {0.003f, 0.2f, 0.03f}, .gain = velocity};
  AddTone(out, t);
  // The same note again, quieter, as a square. Both layers go in before the filter, which works on
  // the whole buffer.
  t.wave = Wave::kSquare;
  t.gain = 0.3f * velocity;
  AddTone(out, t);
  SweepLowPass(out, 700.0f, 700.0f);  // rounds off the square, leaves the triangle's note
}

void RunStab(std::vector<float>& out, int samples, float hz, float velocity) {
  AddTone(out, {.length = Seconds(samples),
                .wave = Wave::kSquare,
                .hz = hz,
                .shape = {0.002f, 0.07f, 0.02f},
                .gain = velocity,
                .duty = 0.3f,
                .cutoff = 2200.0f});
}

// A toy piano: a bell tuned to whole ratios, so it rings in tune.
void RunLead(std::vector<float>& out, int samples, float hz, float velocity) {
  const Bell b{.length = Seconds(samples),
               .hz = hz,
               .ratio = 1.0f,
               .index = 1.6f,
               .shape = {0.002f, 0.22f, 0.04f},
               .gain = velocity};
  AddBell(out, b);
  AddTone(out, {.length = b.length, .hz = hz * 2.0f, .shape = {0.002f, 0.08f, 0.04f}, .gain = 0.15f * velocity});
}

// ---- the battle's voices: edgier

void BattleBass(std::vector<float>& out, int samples, float hz, float velocity) {
  Tone t{.length = Seconds(samples), .wave = Wave::kSaw, .hz = hz, .shape = {0.002f, 0.12f, 0.02f}, .gain = velocity};
  AddTone(out, t);
  t.wave = Wave::kSine;  // the sub under the saw, low enough to pass the closing filter
  t.gain = 0.6f * velocity;
  AddTone(out, t);
  SweepLowPass(out, 1600.0f, 300.0f, 1.3f);
}

void BattleArp(std::vector<float>& out, int samples, float hz, float velocity) {
  AddTone(out, {.length = Seconds(samples),
                .wave = Wave::kSquare,
                .hz = hz,
                .shape = {0.002f, 0.05f, 0.02f},
                .gain = velocity,
                .duty = 0.25f,
                .cutoff = 3000.0f});
}

void BattleLead(std::vector<float>& out, int samples, float hz, float velocity) {
  Tone t{.length = Seconds(samples),
         .wave = Wave::kSaw,
         .hz = hz,
         .shape = {0.01f, 0.6f, 0.03f},
         .gain = velocity,
         .vibratoHz = 5.0f,
         .vibratoDepth = 0.2f};
  AddTone(out, t);
  // Only wave, pitch and gain change, so this layer keeps the saw's shape and vibrato: a 440 Hz
  // note gets a square at 220 Hz under it.
  t.wave = Wave::kSquare;
  t.hz = hz * 0.5f;
  t.gain = 0.3f * velocity;
  AddTone(out, t);
  SweepLowPass(out, 2500.0f, 2500.0f);
}

void BattleSnare(std::vector<float>& out, int, float, float velocity) {
  AddHiss(out, {.length = 0.16f,
                .hz = 1800.0f,
                .resonance = 0.9f,
                .shape = {0.001f, 0.05f, 0.05f},
                .gain = velocity,
                .seed = 107});
  AddTone(out, {.length = 0.08f,
                .wave = Wave::kTriangle,
                .hz = 190.0f,
                .endHz = 160.0f,
                .shape = {0.001f, 0.03f, 0.03f},
                .gain = 0.5f * velocity});
}

// The track gains set only the balance between voices, as FinishLoop brings their sum to `peak`.
std::vector<float> Loop(int bpm, const std::vector<Track>& tracks, float peak) {
  std::vector<float> samples = RenderLoop(kLoopSteps, StepSamples(bpm), tracks);
  FinishLoop(samples, peak);
  return samples;
}

}  // namespace

std::vector<float> RunLoop() {
  // C, A minor, F, G: bright, and the G leads back round to the top.
  const std::vector<Chord> chords = {{48}, {45, true}, {41}, {43}};
  // Eight bars of sixteen tokens fill the loop exactly. One token too many or too few would shift
  // the rest of the melody against the chords and drums.
  const char* const lead =
      "C5 . E5 . G5 - . E5 . . G5 . A5 - G5 . "
      "E5 - - . C5 . E5 . A5 - . G5 . . E5 . "
      "F5 . A5 . C6 - . A5 . . G5 . F5 - E5 . "
      "D5 - - . G5 . F5 . E5 . D5 . B4 - . . "
      "C5 . E5 . G5 - . C6 . . B5 . C6 - G5 . "
      "A5 - - . E5 . A5 . C6 - . B5 . . A5 . "
      "F5 . A5 . C6 - . D6 . . C6 . A5 - F5 . "
      "G5 - . . D5 . G5 . F5 . D5 . B4 . D5 .";
  // Roots are note numbers, with C3 at 48. In the C bar the bass plays 48, 55 and 60 for 1, 5 and
  // 8, and the stabs, an octave up, play 60, 64 and 67; in the A minor bar the stabs are 57, 60
  // and 64.
  const std::vector<Track> tracks = {
      {ReadPattern(Repeat("1 - . 1 . . 5 - 1 - . 1 . 5 8 .", 4), chords, 0), RunBass, 0.55f},
      {ReadPattern(Repeat(". . 135 - . . 135 - . . 135 - . . 135 -", 4), chords, 1), RunStab, 0.12f},
      {ReadPattern(lead), RunLead, 0.4f},
      {ReadPattern("x . . . . . . . x . . x . . . ."), Kick, 0.6f},
      {ReadPattern(". . . . x . . . . . . . x . . ."), Clap, 0.35f},
      {ReadPattern(". . x . . . x . . . x . . . x o"), Hat, 0.2f},
  };
  return Loop(128, tracks, 0.42f);
}

std::vector<float> BattleLoop() {
  // A minor, F, G and an E major that pulls hard back to the A.
  const std::vector<Chord> chords = {{45, true}, {41}, {43}, {40}};
  // The written-out rests count as steps, so the melody enters at step 64, on the second pass of
  // the chords. Without them its four bars would simply play twice.
  const std::string lead = Repeat(". . . . . . . . . . . . . . . .", 4) +
                           "A4 - - - C5 - - - E5 - - - D5 - C5 - "
                           "C5 - - - A4 - - - F4 - - - A4 - C5 - "
                           "B4 - - - D5 - - - G5 - - - F5 - D5 - "
                           "E5 - - - - - - - G#5 - - - B5 - - .";
  // On A minor (45) the bass, an octave down, has its root at 33, while the arpeggio, two octaves
  // up, runs 69, 76, 81, 76.
  const std::vector<Track> tracks = {
      {ReadPattern(Repeat("1 . 1 8 1 . 1 8 1 . 1 8 1 . 8 5", 4), chords, -1), BattleBass, 0.5f},
      {ReadPattern(Repeat("1 5 8 5 1 5 8 5 1 5 8 5 1 5 8 5", 4), chords, 2), BattleArp, 0.1f},
      {ReadPattern(lead), BattleLead, 0.3f},
      {ReadPattern("x . . . x . . . x . . . x . . ."), Kick, 0.9f},
      {ReadPattern(". . . . x . . . . . . . x . . o"), BattleSnare, 0.45f},
      {ReadPattern("o o x o o o x o o o x o o o x o"), Hat, 0.15f},
  };
  return Loop(150, tracks, 0.45f);
}

}  // namespace game::music
