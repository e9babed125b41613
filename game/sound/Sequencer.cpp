/*
 * Parses text patterns into notes on a step grid, then mixes the tracks' notes into one circular
 * buffer. ReadPattern fixes each note's start, length and pitch, resolving chord degrees as it
 * reads, so RenderLoop needs no chords. RenderLoop repeats each pattern to the loop's end and has
 * the track's voice draw each distinct note. FinishLoop comes last, since offset and peak can be
 * measured only on the full mix.
 */
#include "game/sound/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "game/sound/Synth.h"

namespace game::synth {

namespace {

// Semitones above C of the letters A..G.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

// Counts semitones with C4 at 60: F#3 is 12 * 4 + 6 = 54 and Bb2 is 12 * 3 + 10 = 46. On false
// `note` is left as it was, and the caller goes on to try the token as chord degrees.
bool ReadNoteName(std::string_view token, float& note) {
  if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return false;
  int semitone = kLetterSemitones[token[0] - 'A'];
  std::size_t at = 1;
  if (token[at] == '#')
    ++semitone, ++at;
  else if (token[at] == 'b')
    --semitone, ++at;
  if (at >= token.size()) return false;
  int octave = 0;
  for (; at < token.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(token[at]))) return false;
    octave = octave * 10 + (token[at] - '0');
  }
  note = static_cast<float>(12 * (octave + 1) + semitone);
  return true;
}

int DegreeSemitones(char degree, bool minor) {
  switch (degree) {
    case '1': return 0;
    case '3': return minor ? 3 : 4;
    case '5': return 7;
    case '7': return minor ? 10 : 11;
    case '8': return 12;
  }
  return -1;
}

[[noreturn]] void Unknown(std::string_view token, int step, std::string_view why) {
  throw std::invalid_argument("pattern step " + std::to_string(step) + ": '" + std::string(token) + "' " +
                              std::string(why));
}

}  // namespace

Pattern ReadPattern(std::string_view pattern, const std::vector<Chord>& chords, int octave) {
  Pattern out;
  std::size_t openFrom = 0;  // notes from here on are still sounding and a '-' lengthens them
  std::size_t at = 0;
  while (at < pattern.size()) {
    if (pattern[at] == ' ' || pattern[at] == '\n') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(pattern.find_first_of(" \n", at), pattern.size());
    const std::string_view token = pattern.substr(at, end - at);
    at = end;
    const int step = out.steps++;

    if (token == "-") {
      // Lengthens all the notes of the last token, so '135 -' gives three notes of two steps.
      // After a rest there are none to lengthen, and the '-' only takes up its step.
      for (std::size_t i = openFrom; i < out.notes.size(); ++i) ++out.notes[i].steps;
      continue;
    }
    openFrom = out.notes.size();
    if (token == ".") continue;
    if (token == "x" || token == "o") {
      out.notes.push_back({step, 1, 0.0f, token == "x" ? 1.0f : 0.55f});
      continue;
    }
    float note = 0;
    if (ReadNoteName(token, note)) {
      out.notes.push_back({step, 1, note, 1.0f});
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(token[0])))
      Unknown(token, step, "is not a note name (C4, F#3, Bb2), a chord degree (1 3 5 7 8), x, o, - or .");
    if (chords.empty()) Unknown(token, step, "is a chord degree, but the pattern was given no chords");
    // With four chords, step 70 lies in bar 4 and comes round to chord 0.
    const Chord& chord = chords[static_cast<std::size_t>(step / kStepsPerBar) % chords.size()];
    for (char degree : token) {
      const int semitones = DegreeSemitones(degree, chord.minor);
      if (semitones < 0) Unknown(token, step, "holds a degree other than 1 3 5 7 8");
      // A '3' on a minor chord of root 45, one octave up, is 45 + 12 + 3 = 60.
      out.notes.push_back({step, 1, static_cast<float>(chord.root + 12 * octave + semitones), 1.0f});
    }
  }
  return out;
}

std::vector<float> RenderLoop(int steps, int stepSamples, const std::vector<Track>& tracks) {
  const std::size_t total = static_cast<std::size_t>(steps) * static_cast<std::size_t>(stepSamples);
  std::vector<float> loop(total, 0.0f);
  struct Drawn {
    float note;
    int steps;
    float velocity;
    std::vector<float> samples;
  };
  for (const Track& track : tracks) {
    // A pattern of no steps would never move `repeat` on, and the loop below would not end.
    if (track.pattern.steps <= 0 || !track.voice) continue;
    std::vector<Drawn> drawn;
    for (int repeat = 0; repeat < steps; repeat += track.pattern.steps) {
      for (const Note& note : track.pattern.notes) {
        const int step = repeat + note.step;
        // Stopping here relies on the notes being in step order, as ReadPattern leaves them.
        if (step >= steps) break;
        const Drawn* found = nullptr;
        for (const Drawn& d : drawn)
          if (d.note == note.note && d.steps == note.steps && d.velocity == note.velocity) found = &d;
        if (!found) {
          Drawn fresh{note.note, note.steps, note.velocity, {}};
          const int samples = note.steps * stepSamples;
          fresh.samples.assign(static_cast<std::size_t>(samples), 0.0f);
          track.voice(fresh.samples, samples, NoteHz(note.note), note.velocity);
          drawn.push_back(std::move(fresh));
          // Taken after the push, which may move the entries of `drawn`.
          found = &drawn.back();
        }
        // In up to two straight runs, the second past the end coming round to the start.
        std::size_t to = static_cast<std::size_t>(step) * static_cast<std::size_t>(stepSamples);
        const std::vector<float>& sound = found->samples;
        for (std::size_t i = 0; i < sound.size();) {
          // In a loop of 100 samples, a sound of 25 starting at 90 is added as 10 samples, then 15
          // from the start. The remainder below keeps `to` under `total`, so a run is never empty.
          const std::size_t run = std::min(sound.size() - i, total - to);
          for (std::size_t k = 0; k < run; ++k) loop[to + k] += sound[i + k] * track.gain;
          i += run;
          to = (to + run) % total;
        }
      }
    }
  }
  return loop;
}

void FinishLoop(std::vector<float>& samples, float peak) {
  const float mean = Mean(samples);
  // Shifting every sample alike keeps the step from last to first unchanged. It comes before
  // SetPeak because the shift itself moves the peak.
  for (float& s : samples) s -= mean;
  SetPeak(samples, peak);
}

}  // namespace game::synth
