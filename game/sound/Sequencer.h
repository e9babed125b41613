#pragma once
#include <string_view>
#include <vector>

// A tiny step sequencer for the music loops: tracks of notes on a grid of sixteenth steps,
// written as short text patterns, drawn by a voice function per track.
namespace game::synth {

inline constexpr int kStepsPerBar = 16;

// A bar's chord, so one pattern of chord degrees fits every bar of a progression.
struct Chord {
  int root;  // note number
  bool minor = false;
};

struct Note {
  int step = 0;
  int steps = 1;   // length in steps
  float note = 0;  // note number; drum hits carry 0
  float velocity = 1;
};

// Reads a pattern, one space-separated token a step:
//   C4, F#3, Bb5     a note by name (octave 4 holds the middle C)
//   1 3 5 8, 135     the bar's chord root, third, fifth, octave, up `octave` octaves; several
//                    digits sound together
//   x  o             a drum hit, loud or soft
//   -                holds the notes begun before it
//   .                rest
// A bar's chord is `chords[bar % chords.size()]`. An unknown token throws
// std::invalid_argument naming it.
struct Pattern {
  std::vector<Note> notes;
  int steps = 0;  // tokens read, rests included
};
Pattern ReadPattern(std::string_view pattern, const std::vector<Chord>& chords = {}, int octave = 0);

// Draws one note `samples` long at `hz` into `out` from its first sample; must end at zero.
using Voice = void (*)(std::vector<float>& out, int samples, float hz, float velocity);

struct Track {
  Pattern pattern;  // repeated to fill the loop when shorter than it
  Voice voice = nullptr;
  float gain = 1;
};

// Mixes every track into a loop `steps` long. Anything sounding past the end comes in again
// at the start, so the last sample flows into the first. A note played again the same way is
// drawn once and copied.
std::vector<float> RenderLoop(int steps, int stepSamples, const std::vector<Track>& tracks);

// Takes the offset out without touching the loop's seam, and sets the peak.
void FinishLoop(std::vector<float>& samples, float peak);

}  // namespace game::synth
