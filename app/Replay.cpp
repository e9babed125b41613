/*
 * Writes a run down or plays one back, then checks that it ended in the same state. Which of the
 * two is settled by the factory: with replay_ set the tape feeds the engine, without it the tape
 * writes. Begin comes before the first scene loads, BeforeFrame ahead of each engine frame,
 * EndOfRun after the last one and Report at the very end. The read positions only move forward, so
 * a tape serves a single run.
 */
#include "app/Replay.h"

#include <cstdio>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateHash.h"
#include "engine/data/ProgressStore.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayReader.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"

namespace app {
namespace {
bool SameScreen(const eng::Screen& a, const eng::Screen& b) {
  return a.width == b.width && a.height == b.height && a.pixelRatio == b.pixelRatio;
}
}  // namespace

bool StoredNumberRange(std::string_view key, int& min, int& max) {
  const auto range = game::LevelManager::RangeOf(key);
  if (!range) return false;
  min = range->min;
  max = range->max;
  return true;
}

std::uint64_t GameStateHash(eng::Engine& engine) {
  // Adding a value here or changing the order changes the hash, and existing recordings then no
  // longer match.
  eng::StateHash hash;
  // The predicate picks out objects carrying the bot: a recorded run may have one, its replay does
  // not, as OptionsFor turns autoplay off.
  eng::HashEngine(hash, engine, [](const eng::SceneObject& o) { return o.GetComponent<game::Autoplay>() != nullptr; });
  const game::GameController* controller = game::GameController::Instance(engine);
  hash.Add(static_cast<std::int64_t>(controller ? static_cast<int>(controller->CurrentGameState()) : -1));
  for (const auto& [key, value] : engine.Service<eng::ProgressStore>().values()) {
    hash.Add(std::string_view(key));
    hash.Add(static_cast<std::int64_t>(value));
  }
  return hash.value();
}

std::unique_ptr<ReplayTape> ReplayTape::Record(std::FILE* file, const std::string& path, eng::ReplayStart start) {
  std::unique_ptr<ReplayTape> tape(new ReplayTape);
  tape->start_ = std::move(start);
  tape->writer_.Adopt(file, path);
  return tape;
}

std::unique_ptr<ReplayTape> ReplayTape::Play(eng::Replay replay) {
  std::unique_ptr<ReplayTape> tape(new ReplayTape);
  // Copied before the next line moves the replay away.
  tape->start_ = replay.start;
  tape->replay_ = std::move(replay);
  return tape;
}

std::optional<eng::Replay> ReplayTape::Read(const std::string& file, std::string& error) {
  eng::ReplayRules rules;
  rules.lastScene = game::LevelManager::kLastLevel;  // 0 is the boot scene
  rules.storedRange = &StoredNumberRange;
  return eng::ReadReplay(file, SR_GAME_VERSION, error, rules);
}

Options ReplayTape::OptionsFor(const eng::Replay& replay, const Options& shown) {
  Options o = shown;
  o.seed = replay.start.seed;
  o.scene = replay.start.scene;
  o.levels = replay.start.levelLimit;
  // The frames actually run, so a replay stops where the recording did, even if that was a quit.
  o.frames = static_cast<int>(replay.frames);
  o.windowWidth = replay.start.screen.width;
  o.windowHeight = replay.start.screen.height;
  o.windowSizeAsked = true;  // the recorded screen, or the replay would not replay
  o.autoplay = false;
  o.resetProgress = false;
  o.recordFile.clear();
  return o;
}

void ReplayTape::Begin(eng::Engine& engine) {
  eng::Input& input = engine.System<eng::Input>();
  if (replay_) {
    engine.screen() = screen_ = replay_->start.screen;
    return;
  }
  input.SetRecorder(&writer_);
}

// Runs at the first BeforeFrame, or from EndOfRun when no frame ran, so the file has its start
// before its end.
void ReplayTape::Start(eng::Engine& engine) {
  started_ = true;
  // Taken now rather than from the command line: a window may have been given another size.
  start_.screen = screen_ = engine.screen();
  writer_.WriteStart(start_);
}

float ReplayTape::BeforeFrame(eng::Engine& engine, float dt) {
  // Frames count from 1: this is the one about to run.
  const std::int64_t frame = engine.framesRun() + 1;
  if (!replay_) {
    if (!started_) Start(engine);
    if (!SameScreen(engine.screen(), screen_)) {
      screen_ = engine.screen();
      writer_.ScreenChanged(frame, screen_);
    }
    writer_.FrameTime(dt);
    return dt;
  }
  eng::Input& input = engine.System<eng::Input>();
  const eng::Replay& r = *replay_;
  // All screen changes due by now are taken and the last wins. Input is fed only on its exact
  // frame, so it has to be in frame order.
  while (nextScreen_ < r.screens.size() && r.screens[nextScreen_].frame <= frame)
    screen_ = r.screens[nextScreen_++].screen;
  // Every frame: a drawn replay's own window (resized, high-DPI) must not steer the game.
  engine.screen() = screen_;
  while (nextInput_ < r.inputs.size() && r.inputs[nextInput_].frame == frame) input.Feed(r.inputs[nextInput_++].record);
  while (nextTimes_ < r.frameTimes.size() && framesTimed_ < frame) framesTimed_ += r.frameTimes[nextTimes_++].frames;
  // Each entry covers a stretch of frames. With 3 frames at 0.016 and then 2 at 0.033,
  // framesTimed_ is 3 for frames 1 to 3 and 5 for frames 4 and 5, which get 0.033. Frame 6 is past
  // the end and gets dt.
  return nextTimes_ > 0 && framesTimed_ >= frame ? r.frameTimes[nextTimes_ - 1].seconds : dt;
}

void ReplayTape::EndOfRun(eng::Engine& engine) {
  ended_ = true;
  // Taken before the caller draws a closing picture, which runs one more frame.
  frames_ = engine.framesRun();
  hash_ = GameStateHash(engine);
  if (replay_) return;
  engine.System<eng::Input>().SetRecorder(nullptr);
  if (!started_) Start(engine);
  writer_.Finish(frames_, hash_, endError_);
}

int ReplayTape::Report(int runCode) {
  if (!ended_) return runCode;  // stopped by an error: there is no end state to tell
  char hash[17];
  eng::FormatHash(hash_, hash);
  int code = runCode;
  // Only a recording sets endError_, through Finish. A matching replay leaves a failing runCode as
  // it is.
  if (!endError_.empty()) {
    std::fprintf(stderr, "scrap-rumble: %s\n", endError_.c_str());
    code = 1;
  } else if (replay_ && (hash_ != replay_->stateHash || frames_ != replay_->frames)) {
    char recorded[17];
    eng::FormatHash(replay_->stateHash, recorded);
    std::fprintf(stderr,
                 "scrap-rumble: the replay went another way: it ended after %lld frames with state hash %s, the "
                 "recording after %lld frames with %s\n",
                 static_cast<long long>(frames_), hash, static_cast<long long>(replay_->frames), recorded);
    code = 1;
  } else if (replay_) {
    std::fprintf(stderr, "scrap-rumble: the replay matches the recording (%lld frames)\n",
                 static_cast<long long>(frames_));
  }
  std::fflush(stderr);
  std::printf("state hash: %s\n", hash);
  std::fflush(stdout);
  return code;
}

}  // namespace app
