/*
 * Checks that a play session can be repeated from its records. Input hands each record to a
 * recorder with its frame number; fed to a second engine on the same frames, the records must give
 * the same readings, and written by ReplayWriter and read by ReadReplay they must come back
 * unchanged. The first two tests take their records from kSession, run through a Rig. Frames count
 * from 1, so the records of frame f go in before the f-th Frame call. The last test writes its
 * files by hand to find the reader's limits.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Keeps records in the order they arrive. The tests walk this list with one index that only moves
// forward, so they need the frame numbers to rise along it.
struct Collected : InputRecorder {
  void Record(std::int64_t frame, const InputRecord& r) override { got.push_back({frame, r}); }
  std::vector<ReplayInput> got;
};

// What a game can read on one frame. The defaulted comparison takes floats without any tolerance,
// so a position that is slightly off fails.
struct Seen {
  bool down, held, up;
  Vec2 at;
  bool keyW;
  std::optional<Vec2> stick;
  bool operator==(const Seen&) const = default;
};

// A small engine whose input is read back each frame as the game would read it.
struct Rig {
  Rig() {
    engine.screen() = {1080, 1920, 2.0f};
    // Attached before the first frame, so the records cover the session from its start.
    input.SetRecorder(&recorder);
  }
  Seen Frame() {
    engine.Frame(1.0f / 60.0f);
    return {input.PointerWentDown(), input.PointerHeld(),   input.PointerWentUp(),
            input.PointerPosition(), input.KeyHeld(Key::W), input.injectedJoystickDirection()};
  }
  Engine engine;
  Input& input = engine.AddSystem<Input>();
  Collected recorder;
};

// The which field stays 0, so SDL's mark for a mouse event made from a touch is not set and the
// event counts as a real mouse.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // Any fixed id will do as long as it is not SDL_MOUSE_TOUCHID, which marks a touch copied from
  // the mouse.
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

// Frame by frame: what the device and the bot did before it.
using Step = std::function<void(Input&)>;
// Eight frames that mix the sources: mouse, finger, key, bot pointer, joystick and lost focus,
// with quiet frames between. Each step runs just before its frame, so several events in one step
// land on the same frame and their order has to survive too.
const std::vector<Step> kSession = {
    [](Input& in) { in.HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 10, 20)); },
    [](Input& in) {
      in.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
      in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f));  // not primary: the mouse is down
      in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    },
    [](Input&) {},
    [](Input& in) {
      in.HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 101, 203));
      in.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 101, 203));
    },
    [](Input& in) {
      in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 4, 0.1f, 0.2f));
      in.SetJoystickDirection({0.3f, -0.7f});
    },
    [](Input& in) {
      in.HandleSdlEvent(Finger(SDL_FINGERUP, 4, 0.125f, 0.25f));
      in.SetPointer(true, {270.5f, 480.25f});
      in.HandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    },
    [](Input& in) {
      // Values that catch rounding in the file: 0.1f has no exact binary form, and 1.0e-7f would
      // turn into 0 if written with six decimals.
      in.SetPointer(false, {0.1f, 1.0e-7f});
      SDL_Event lost{};
      lost.type = SDL_WINDOWEVENT;
      lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      in.HandleSdlEvent(lost);
    },
    [](Input&) {},
};

}  // namespace

// What the game read live, it reads again from the records alone, on the same frames.
TEST(InputReplay, FedRecordsComeBackOnTheirFramesAndReadTheSame) {
  Rig live;
  std::vector<Seen> liveSeen;
  for (const Step& step : kSession) {
    step(live.input);
    liveSeen.push_back(live.Frame());
  }
  ASSERT_FALSE(live.recorder.got.empty());

  Rig replay;
  std::vector<Seen> replaySeen;
  std::size_t next = 0;
  for (std::size_t f = 1; f <= kSession.size(); ++f) {
    // All records of a frame go in before that frame runs, in the order they were made.
    while (next < live.recorder.got.size() && live.recorder.got[next].frame == static_cast<std::int64_t>(f))
      replay.input.Feed(live.recorder.got[next++].record);
    replaySeen.push_back(replay.Frame());
  }
  // A record with a frame number out of turn would stop the index there, and it would end short of
  // the full count.
  EXPECT_EQ(next, live.recorder.got.size());
  EXPECT_EQ(replaySeen, liveSeen);
  // Recorded again while fed: the very same records, on the same frames.
  ASSERT_EQ(replay.recorder.got.size(), live.recorder.got.size());
  for (std::size_t i = 0; i < live.recorder.got.size(); ++i) {
    EXPECT_EQ(replay.recorder.got[i].frame, live.recorder.got[i].frame) << i;
    EXPECT_TRUE(replay.recorder.got[i].record == live.recorder.got[i].record) << i;
  }
}

// Written and read back, every record, frame time and start value is exact to the bit.
TEST(InputReplay, TheFileKeepsEveryValueExactly) {
  Rig live;
  for (const Step& step : kSession) {
    step(live.input);
    live.Frame();
  }
  // The process id keeps test runs going on at the same time from writing to one file.
  const fs::path file = fs::temp_directory_path() / ("sr-replay-" + std::to_string(::getpid()) + ".txt");
  ReplayStart start;
  start.gameVersion = "9.8.7";
  // The largest 64-bit value fits neither a signed integer nor exactly a double, so a reader that
  // goes through either one fails here.
  start.seed = std::numeric_limits<std::uint64_t>::max();
  start.scene = 4;
  start.levelLimit = 2;
  start.frameLimit = 3000;
  start.screen = {1080, 1920, 1.5f};
  start.stored = {{"GLOBAL_LEVEL", 7}, {"CURRENT_LEVEL", -3}};
  start.settings = {{"sound", false}, {"zz", true}};
  // One time per step of the session. The nextafter value is the very next float above 0.1f, so a
  // writer that rounds would make it equal to the two that follow.
  const std::vector<float> times = {1.0f / 60, 1.0f / 60, 0.0173f, 1.0f / 60, 0.0f, std::nextafter(0.1f, 1.0f),
                                    0.1f,      0.1f};
  ASSERT_EQ(times.size(), kSession.size());

  ReplayWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(file, error)) << error;
  writer.WriteStart(start);
  std::size_t next = 0;
  for (std::size_t f = 1; f <= times.size(); ++f) {
    // FrameTime takes no frame number, so it must be called once per frame and in order.
    // ScreenChanged and Record name their frame themselves.
    writer.FrameTime(times[f - 1]);
    if (f == 3) writer.ScreenChanged(3, {720, 1280, 1.0f});
    while (next < live.recorder.got.size() && live.recorder.got[next].frame == static_cast<std::int64_t>(f)) {
      writer.Record(live.recorder.got[next].frame, live.recorder.got[next].record);
      ++next;
    }
  }
  ASSERT_TRUE(writer.Finish(static_cast<std::int64_t>(times.size()), 0x0123456789abcdefull, error)) << error;

  const std::optional<Replay> r = ReadReplay(file, "9.8.7", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->start.settings, start.settings);
  EXPECT_EQ(r->start.seed, start.seed);
  EXPECT_EQ(r->start.scene, 4);
  EXPECT_EQ(r->start.levelLimit, 2);
  EXPECT_EQ(r->start.frameLimit, 3000);
  EXPECT_EQ(r->start.screen.width, 1080);
  EXPECT_EQ(r->start.screen.pixelRatio, 1.5f);
  EXPECT_EQ(r->start.stored, start.stored);
  std::vector<float> readTimes;
  // Each run stands for a number of frames with the same time; spreading the runs out again gives
  // one time per frame to compare.
  for (const ReplayFrameTimes& run : r->frameTimes)
    readTimes.insert(readTimes.end(), static_cast<std::size_t>(run.frames), run.seconds);
  EXPECT_EQ(readTimes, times);
  // The six runs are 1/60 twice, 0.0173, 1/60, 0, the float above 0.1, and 0.1 twice.
  EXPECT_EQ(r->frameTimes.size(), 6u) << "equal steps in a row are one record";
  ASSERT_EQ(r->screens.size(), 1u);
  EXPECT_EQ(r->screens[0].frame, 3);
  EXPECT_EQ(r->screens[0].screen.width, 720);
  EXPECT_EQ(r->frames, 8);
  EXPECT_EQ(r->stateHash, 0x0123456789abcdefull);
  ASSERT_EQ(r->inputs.size(), live.recorder.got.size());
  for (std::size_t i = 0; i < r->inputs.size(); ++i) {
    EXPECT_EQ(r->inputs[i].frame, live.recorder.got[i].frame) << i;
    EXPECT_TRUE(r->inputs[i].record == live.recorder.got[i].record) << i;
  }

  // A write stopped inside a line (a crash, a full disk) reads as cut short, not as damage.
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The inner search finds the "end" line and the outer one the line break before it. Going back 3
  // more cuts the line above short, so the file loses its end line and stops in the middle of a
  // record.
  const std::size_t inLine = text.rfind('\n', text.rfind("end ")) - 3;
  // The temporary stream closes at the end of this statement, so the shortened text is on disk
  // before it is read.
  std::ofstream(file, std::ios::trunc) << text.substr(0, inLine);
  EXPECT_FALSE(ReadReplay(file, "9.8.7", error));
  EXPECT_NE(error.find("cut short after frame"), std::string::npos) << error;
  EXPECT_NE(error.find("its last line is cut off"), std::string::npos) << error;
  fs::remove(file);
}

// What a replay holds in memory is bounded by what a run makes, however small its lines:
// past each bound the file is refused at the line that crosses it, saying which bound.
TEST(InputReplay, AFileHoldingMoreThanARunMakesIsRefusedAtTheLineThatCrossesIt) {
  const fs::path file = fs::temp_directory_path() / ("sr-replay-big-" + std::to_string(::getpid()) + ".txt");
  const std::string head =
      "scrap-rumble replay\nformat 1\ngame 1\nseed 1\nscene 0\nlevels 0\nframes -1\nscreen 9 9 1\n";
  ReplayRules rules;  // small bounds, so the files stay small
  rules.maxRecordsPerFrame = 5;
  rules.maxRecords = 12;
  rules.maxTimedRuns = 7;
  rules.maxStartValues = 3;
  using Line = std::string (*)(std::size_t);
  struct Case {
    const char* name;
    Line line;  // body line i
    std::size_t bound;
    bool timesItself;  // its lines are the frame times: the end follows them directly
    // Null where the file must be accepted even at one line past the bound.
    const char* says;
  };
  // Each case is built to cross just its own bound. Rewriting cycles through k0, k1 and k2, so ten
  // lines still make only 3 stored numbers. "Records in all" puts five on a frame, which is
  // allowed, and fills frames 1 and 2 and part of 3; it alternates screen and stick lines to show
  // that both kinds count toward the 12.
  const std::vector<Case> cases = {
      {"records on one frame", [](std::size_t) { return std::string("1 focuslost\n"); }, 5, false,
       "more than 5 records on frame 1"},
      {"stored numbers", [](std::size_t i) { return "stored k" + std::to_string(i) + " 1\n"; }, 3, false,
       "more than 3 stored numbers"},
      {"stored number written again", [](std::size_t i) { return "stored k" + std::to_string(i % 3) + " 1\n"; }, 9,
       false, nullptr},
      {"settings", [](std::size_t i) { return "setting k" + std::to_string(i) + " true\n"; }, 3, false,
       "more than 3 settings"},
      {"records in all",
       [](std::size_t i) { return std::to_string(1 + i / 5) + (i % 2 ? " stick 0 1\n" : " screen 9 9 1\n"); }, 12,
       false, "more than 12 input and screen records"},
      {"frame time lines", [](std::size_t) { return std::string("dt 1 0\n"); }, 7, true, "more than 7 'dt' lines"},
  };
  std::string error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last count that is allowed, then the first that is not.
    for (const std::size_t count : {c.bound, c.bound + 1}) {
      std::string text = head;
      for (std::size_t i = 0; i < count; ++i) text += c.line(i);
      // The end line repeats the number of frames timed. One dt line of 9 frames covers every
      // frame the bodies name, while the time case adds one frame per line, so its end is the
      // count itself.
      text +=
          c.timesItself ? "end " + std::to_string(count) + " 0000000000000000\n" : "dt 9 0.5\nend 9 0000000000000000\n";
      std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
      const bool read = ReadReplay(file, "1", error, rules).has_value();
      if (count == c.bound || !c.says) {
        EXPECT_TRUE(read) << error;
      } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(error.rfind(file.string() + ":" + std::to_string(8 + count) + ": " + c.says, 0), 0u) << error;
      }
    }
  }
  fs::remove(file);
}
