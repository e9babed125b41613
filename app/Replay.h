#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Replay.h"
#include "engine/input/ReplayWriter.h"

namespace eng {
class Engine;
}

namespace app {

struct Options;

// The number a run ends on: the engine's scenes (every object's name, active flag and
// transform) and frame count, the game's phase and the stored progress.
std::uint64_t GameStateHash(eng::Engine& engine);

// The range of a stored number the game keeps (true), or false for a key without one.
bool StoredNumberRange(std::string_view key, int& min, int& max);

// What --record or --replay adds to a run: the frame times and input it writes down or
// feeds back, and the state hash it ends on.
class ReplayTape {
 public:
  // --record: writes into `file`, opened for it (see eng::OutputFile), from the start given.
  static std::unique_ptr<ReplayTape> Record(std::FILE* file, const std::string& path, eng::ReplayStart start);
  // --replay: a recording read in full.
  static std::unique_ptr<ReplayTape> Play(eng::Replay replay);

  // Reads the recording, or says why not (file and line): nothing is played then.
  static std::optional<eng::Replay> Read(const std::string& file, std::string& error);
  // The run a recording asks for, with the way it is shown taken from `shown` (headless,
  // offscreen, pictures); the bot stays off, its taps are in the file.
  static Options OptionsFor(const eng::Replay& replay, const Options& shown);

  bool replaying() const { return replay_.has_value(); }
  // A recording's first write that did not reach the file, as "<path>: <why>"; else empty.
  const std::string& writeFailure() const { return writer_.failure(); }
  // Right before the first scene loads: input is recorded or fed from here on, and a
  // replay sets the recorded screen.
  void Begin(eng::Engine& engine);
  // Before each frame: the frame's time step (a replay's recorded one, else `dt`).
  float BeforeFrame(eng::Engine& engine, float dt);
  // After the run's last frame, before anything else moves: writes the end or compares.
  void EndOfRun(eng::Engine& engine);
  // Prints the state hash as the last line on stdout (and a replay's verdict on stderr);
  // the exit code: `runCode` unless the file failed or the replay went another way.
  int Report(int runCode);

 private:
  ReplayTape() = default;
  void Start(eng::Engine& engine);

  eng::ReplayStart start_;
  eng::ReplayWriter writer_;
  bool started_ = false;
  eng::Screen screen_;  // the last one written
  std::optional<eng::Replay> replay_;
  std::size_t nextInput_ = 0;
  std::size_t nextScreen_ = 0;
  std::size_t nextTimes_ = 0;
  std::int64_t framesTimed_ = 0;  // frames covered by frameTimes before nextTimes_
  std::int64_t frames_ = 0;
  std::uint64_t hash_ = 0;
  bool ended_ = false;
  std::string endError_;
};

}  // namespace app
