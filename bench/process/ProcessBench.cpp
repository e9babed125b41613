// The built game as a whole process, from exec to exit, the way a player or a script starts
// it: headless autoplay of whole levels against real time, the start to the first drawn
// frame of the tutorial, and the peak resident memory of a drawn level. Each run is a fresh
// data folder; the figures are the kernel's own accounting of the child (wait4).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/Smoke.h"

namespace {

struct Finished {
  double wallSeconds = 0.0;
  double peakMegabytes = 0.0;
  int status = -1;
};

// Runs the game with `args` and a fresh data folder, its output thrown away.
Finished RunGame(std::vector<std::string> args) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("sr-bench-process-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  args.insert(args.begin(), SR_GAME_BINARY);
  args.push_back("--data-dir");
  args.push_back(data.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(126);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Finished f;
  rusage usage{};
  if (child > 0) ::wait4(child, &f.status, 0, &usage);
  f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // reported in KiB
  std::filesystem::remove_all(data);
  return f;
}

bool Failed(benchmark::State& state, const Finished& f) {
  if (WIFEXITED(f.status) && WEXITSTATUS(f.status) == 0) return false;
  state.SkipWithError(("the game did not exit cleanly: status " + std::to_string(f.status)).c_str());
  return true;
}

void Timed(benchmark::State& state, const std::vector<std::string>& args, double gameSeconds) {
  double wall = 0.0, peak = 0.0;
  for (auto _ : state) {
    const Finished f = RunGame(args);
    if (Failed(state, f)) return;
    state.SetIterationTime(f.wallSeconds);
    wall += f.wallSeconds;
    peak = std::max(peak, f.peakMegabytes);
  }
  const double runs = static_cast<double>(state.iterations());
  if (gameSeconds > 0.0) state.counters["times_real_time"] = gameSeconds * runs / wall;
  state.counters["peak_rss_mb"] = peak;
}

// From a fresh install: the boot scene, the tutorial, levels 2, 3 and on, played by the bot,
// 20000 frames of 1/60 s (333 s of game).
void BM_HeadlessAutoplayLevels(benchmark::State& state) {
  const int frames = bench::Sized(20000, 2000);
  Timed(state, {"--headless", "--autoplay", "--seed", "1", "--frames", std::to_string(frames)}, frames / 60.0);
}
BENCHMARK(BM_HeadlessAutoplayLevels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(5, 1));

// Exec to exit of a run that draws one frame of the tutorial offscreen: the start-up, the
// level's load and its first picture, and the shutdown after it.
void BM_TutorialFirstDrawnFrame(benchmark::State& state) {
  Timed(state, {"--offscreen", "--scene", "1", "--frames", "1"}, 0.0);
}
BENCHMARK(BM_TutorialFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(5, 1));

// The boot scene's first picture; the boot scene waits a second of game time before it
// loads the tutorial.
void BM_BootFirstDrawnFrame(benchmark::State& state) { Timed(state, {"--offscreen", "--frames", "1"}, 0.0); }
BENCHMARK(BM_BootFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Sized(5, 1));

// Level 2 drawn offscreen under the bot from its run to its results: the peak memory.
void BM_DrawnLevelMemory(benchmark::State& state) {
  const int frames = bench::Sized(3000, 300);
  Timed(state, {"--offscreen", "--autoplay", "--seed", "1", "--scene", "2", "--frames", std::to_string(frames)},
        frames / 60.0);
}
BENCHMARK(BM_DrawnLevelMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
