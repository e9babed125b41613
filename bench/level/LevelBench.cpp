// The battle and the results screen of the shipped level 2, reached by the bot playing the
// level from its run through the board: the battle headless (game logic and physics of two
// robots of five parts each, the bot walking in and tapping, the rival pushing and punching)
// and drawn offscreen at 540x960, and the results screen drawn as it grows in, scrolls its
// fifty rows and pulses the player's row. And the heap allocations of every frame of a whole
// level played by the bot, phase by phase.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "bench/common/AllocTrace.h"
#include "bench/common/BotLevel.h"
#include "bench/common/FrameTiming.h"
#include "bench/common/Offscreen.h"
#include "bench/common/Smoke.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattleUIController.h"
#include "game/core/GameSystems.h"

namespace {

constexpr int kLevel = 2;
constexpr int kFighting = static_cast<int>(game::GameController::GameState::FightingState);
constexpr int kResults = 5;
constexpr int kOpening = 60 * 5;        // the camera's opening and the robots' start delay, and a beat
constexpr int kToTheBattle = 60 * 120;  // the bot's run and board take well under this
constexpr int kThroughTheBattle = 60 * 180;
constexpr int kDeepHealth = 1 << 20;  // nobody is knocked out while measured

// The fight under way, made endless so that every measured frame holds the same work.
void OpenTheFight(bench::BotLevel& level, eng::Engine& engine) {
  level.Start(engine);
  level.PlayUntil(
      engine, [&engine] { return bench::BotLevel::Phase(engine) == kFighting; }, kToTheBattle);
  for (int i = 0; i < kOpening; ++i) engine.Frame(bench::BotLevel::kDt);
  game::BattleUIController::Require(engine).GetHPs() = {kDeepHealth, kDeepHealth};
}

// Heap allocations are counted: a punch starts a routine, which is made on the heap, so
// frames that start one are told apart from the rest.
void BM_BattleFrameHeadless(benchmark::State& state) {
  eng::Engine engine;
  bench::BotLevel level(engine, kLevel);
  game::AddGameSystems(engine, game::Drawing::Headless);
  OpenTheFight(level, engine);
  std::vector<double> ms;
  ms.reserve(4096);
  std::uint64_t allocs = 0, allocatingFrames = 0, frames = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = bench::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(bench::BotLevel::kDt);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::uint64_t made = bench::HeapAllocations() - a0;
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
    allocs += made;
    allocatingFrames += made > 0 ? 1 : 0;
    ++frames;
  }
  bench::ReportFrameQuantiles(state, ms);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_BattleFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(1500, 1));

// Paused mid-run by Escape, as a player pauses: a paused frame reads input, runs the pause
// menu and draws, and must allocate nothing however long the player stays away.
void BM_PausedFrame(benchmark::State& state) {
  constexpr int kRunning = static_cast<int>(game::GameController::GameState::RunningState);
  eng::Engine engine;
  bench::BotLevel level(engine, kLevel);
  game::AddGameSystems(engine, game::Drawing::Headless);
  level.Start(engine);
  level.PlayUntil(
      engine, [&engine] { return bench::BotLevel::Phase(engine) == kRunning; }, kToTheBattle);
  for (int i = 0; i < 120; ++i) engine.Frame(bench::BotLevel::kDt);
  engine.System<eng::Input>().Inject(eng::InputEvent::KeyDown(eng::Key::Escape));
  engine.System<eng::Input>().Inject(eng::InputEvent::KeyUp(eng::Key::Escape));
  for (int i = 0; i < 60 && !engine.paused(); ++i) engine.Frame(bench::BotLevel::kDt);
  if (!engine.paused()) state.SkipWithError("Escape did not pause the run");
  for (int i = 0; i < 60; ++i) engine.Frame(bench::BotLevel::kDt);  // past the panel's pop-in
  std::vector<double> ms;
  ms.reserve(4096);
  std::uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = bench::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(bench::BotLevel::kDt);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs += bench::HeapAllocations() - a0;
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
    ++frames;
  }
  bench::ReportFrameQuantiles(state, ms);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["still_paused"] = engine.paused() ? 1.0 : 0.0;
}
BENCHMARK(BM_PausedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(600, 1));

// Each level (the benchmark's argument: 1 the tutorial, 2 to 15) from its load through the
// run, the board, the battle and the results, up to the frame that loads the next level,
// headless. A frame that made objects (a car, a part, the robots, a scene), ran their first
// OnStart or changed the phase is an event and may allocate; every other frame is steady and
// must not. Counters per phase: <phase>_frames, <phase>_steady_allocs and
// <phase>_event_allocs; steady_allocs over the whole level is the figure to keep at 0. The
// events and any allocating steady frame are listed on stderr, and a summary line per level
// is printed when the benchmarks are done.
struct Summaries {
  std::vector<std::string> lines;
  ~Summaries() {  // at exit, after every benchmark's table
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  }
};
std::vector<std::string>& LevelSummaries() {
  static Summaries s;
  return s.lines;
}

void BM_WholeLevelAllocations(benchmark::State& state) {
  struct PhaseTally {
    std::uint64_t frames = 0, steadyAllocs = 0, steadyAllocatingFrames = 0, events = 0, eventAllocs = 0;
  };
  constexpr int kWholeLevel = 60 * 600;
  const int levelNumber = static_cast<int>(state.range(0));
  for (auto _ : state) {
    eng::Engine engine;
    bench::BotLevel level(engine, levelNumber);
    game::AddGameSystems(engine, game::Drawing::Headless);
    bench::AllocTrace trace;
    std::uint64_t loadAllocs = bench::HeapAllocations();
    level.Start(engine);
    loadAllocs = bench::HeapAllocations() - loadAllocs;
    std::map<int, PhaseTally> tally;
    std::uint64_t steadyAllocs = 0, frames = 0, steadyFrames = 0;
    std::string events;
    const std::uint64_t loads = engine.scenesSet();
    int phase = bench::BotLevel::Phase(engine);
    for (int frame = 0; frame < kWholeLevel; ++frame) {
      const std::uint64_t a0 = bench::HeapAllocations();
      const std::uint64_t made0 = eng::Object::MadeCount();
      const std::uint64_t starts0 = engine.startsRun();
      trace.On();
      engine.Frame(bench::BotLevel::kDt);
      trace.Off();
      const std::uint64_t allocs = bench::HeapAllocations() - a0;
      const std::uint64_t made = eng::Object::MadeCount() - made0;
      const std::uint64_t started = engine.startsRun() - starts0;
      const bool nextLevel = engine.scenesSet() != loads;
      const int nowPhase = nextLevel ? phase : bench::BotLevel::Phase(engine);
      const bool event = made > 0 || started > 0 || nowPhase != phase || nextLevel;
      PhaseTally& t = tally[phase];
      ++t.frames;
      ++frames;
      if (event) {
        ++t.events;
        t.eventAllocs += allocs;
        std::fprintf(stderr, "frame %5d %-14s event: %3llu objects made, %3llu started%s%s, %4llu allocations\n", frame,
                     game::GameController::PhaseName(phase).c_str(), static_cast<unsigned long long>(made),
                     static_cast<unsigned long long>(started),
                     nowPhase != phase ? (", phase now " + game::GameController::PhaseName(nowPhase)).c_str() : "",
                     nextLevel ? ", next level loaded" : "", static_cast<unsigned long long>(allocs));
      } else {
        ++steadyFrames;
        if (allocs > 0) {
          t.steadyAllocs += allocs;
          ++t.steadyAllocatingFrames;
          steadyAllocs += allocs;
          std::fprintf(stderr, "frame %5d %-14s steady frame: %llu allocations\n", frame,
                       game::GameController::PhaseName(phase).c_str(), static_cast<unsigned long long>(allocs));
          trace.Print();
        }
      }
      phase = nowPhase;
      if (nextLevel) break;
    }
    if (engine.scenesSet() == loads) state.SkipWithError("the level did not reach the next one");
    // The test build's run of this benchmark is the check that a steady frame stays free of
    // allocations: there an allocating one fails.
    if (bench::Smoke() && steadyAllocs > 0)
      state.SkipWithError("a steady frame allocated (SR_ALLOC_TRACE=1 shows where)");
    state.counters["load_allocs"] = static_cast<double>(loadAllocs);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["steady_allocs"] = static_cast<double>(steadyAllocs);
    for (const auto& [p, t] : tally) {
      const std::string name = game::GameController::PhaseName(p);
      state.counters[name + "_frames"] = static_cast<double>(t.frames);
      state.counters[name + "_steady_allocs"] = static_cast<double>(t.steadyAllocs);
      state.counters[name + "_steady_alloc_frames"] = static_cast<double>(t.steadyAllocatingFrames);
      state.counters[name + "_events"] = static_cast<double>(t.events);
      state.counters[name + "_event_allocs"] = static_cast<double>(t.eventAllocs);
      if (t.events > 0)
        events += (events.empty() ? "" : ", ") + name + " " + std::to_string(t.events) + " (" +
                  std::to_string(t.eventAllocs) + " allocations)";
    }
    char line[160];
    std::snprintf(
        line, sizeof line,
        "level%02d: %llu frames, %llu steady, %llu allocations in steady frames; load %llu allocations; events: ",
        levelNumber, static_cast<unsigned long long>(frames), static_cast<unsigned long long>(steadyFrames),
        static_cast<unsigned long long>(steadyAllocs), static_cast<unsigned long long>(loadAllocs));
    LevelSummaries().push_back(line + events);
  }
}
BENCHMARK(BM_WholeLevelAllocations)->DenseRange(1, bench::Sized(15, 2))->Unit(benchmark::kMillisecond)->Iterations(1);

void DrawnFrames(benchmark::State& state, eng::Engine& engine, eng::Platform& platform) {
  bench::TimeFrames(state, [&] {
    engine.Frame(bench::BotLevel::kDt);
    platform.FinishGpu();
    platform.EndFrame();
  });
  const eng::RenderStats& st = engine.System<eng::Renderer>().stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
}

void BM_BattleFrameDrawn(benchmark::State& state) {
  eng::Engine engine;
  bench::BotLevel level(engine, kLevel);
  game::AddGameSystems(engine, game::Drawing::Drawn);
  eng::Platform platform(engine);
  if (!bench::OpenDrawing(platform, engine, state)) return;
  OpenTheFight(level, engine);
  DrawnFrames(state, engine, platform);
}
BENCHMARK(BM_BattleFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(600, 1));

// From the knock-out's end on; the bot is taken off so the screen stays up to be measured.
void BM_ResultsFrameDrawn(benchmark::State& state) {
  eng::Engine engine;
  bench::BotLevel level(engine, kLevel);
  game::AddGameSystems(engine, game::Drawing::Drawn);
  eng::Platform platform(engine);
  if (!bench::OpenDrawing(platform, engine, state)) return;
  level.Start(engine);
  level.PlayUntil(
      engine, [&engine] { return bench::BotLevel::Phase(engine) == kResults; }, kThroughTheBattle);
  level.bot().SetEnabled(false);
  DrawnFrames(state, engine, platform);
}
// 300 frames: the grow-in and the three-second scroll, then the pulse.
BENCHMARK(BM_ResultsFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(300, 1));

}  // namespace
