#include "app/Session.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "app/FrameClock.h"
#include "app/Icon.h"
#include "app/LevelLimit.h"
#include "app/MomentWatch.h"
#include "app/PhaseWatch.h"
#include "app/Replay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/OutputFile.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataPaths.h"
#include "engine/data/DataValidator.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/Registry.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/AllComponents.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/BuildListRules.h"
#include "game/core/GameServices.h"
#include "game/core/GameSystems.h"
#include "game/core/LevelManager.h"
#include "game/core/SoundChoice.h"
#include "game/sound/GameSounds.h"

namespace app {
namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr int kWindowIconSize = 48;  // what title bars and task lists show; drawn in a few ms

// Taken while the program loads, before main: --timing counts from here, as near to the
// start of the process as the program itself can see.
const std::chrono::steady_clock::time_point g_loaded = std::chrono::steady_clock::now();

// For --timing: each scene's first drawn frame, once the picture is finished.
class FirstFrames {
 public:
  explicit FirstFrames(bool on) : on_(on) {}
  void AfterDrawn(eng::Engine& engine) {
    // By name: a new scene may well be built where the last one stood in memory.
    if (!on_ || engine.scene().name() == last_) return;
    last_ = engine.scene().name();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_loaded).count();
    std::fprintf(stderr, "timing: first frame of %s drawn at %.1f ms\n", engine.scene().name().c_str(), ms);
  }

 private:
  bool on_;
  std::string last_;
};

}  // namespace

int Validate(const std::filesystem::path& assets, const std::vector<std::string>& paths) {
  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);
  const std::vector<std::string> errors = eng::ValidateData(assets, paths, registry, game::build_rules::DataChecks());
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "%zu problem%s found\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
  }
  std::fprintf(stdout, "all data files are good\n");
  return 0;
}

namespace {
// Picture names sort in the order they were taken: 000-level01-Start.png, 001-...
class PhaseCamera {
 public:
  explicit PhaseCamera(std::filesystem::path dir) : dir_(std::move(dir)) {}
  bool enabled() const { return !dir_.empty(); }

  // A name when the scene or the phase changed since the last frame, when the phase has
  // lasted kLater frames (so a long phase is seen under way, not only as it began), or at a
  // moment of the level worth seeing (a drag, a hit), else nothing.
  std::optional<std::string> Changed(eng::Engine& engine) {
    const auto change = watch_.Changed(engine);
    if (!change) {
      if (++framesInPhase_ == kLater) return Next(phase_ + "-later");
      if (const auto moment = moments_.Moment(engine, phase_, framesInPhase_)) return Next(phase_ + "-" + *moment);
      return std::nullopt;
    }
    scene_ = change->scene;
    phase_ = change->phase;
    framesInPhase_ = 0;
    return Next(phase_);
  }
  std::string Next(const std::string& what) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", count_++);
    return (dir_ / (std::string(number) + "-" + scene_ + "-" + what + ".png")).string();
  }

 private:
  static constexpr int kLater = 5 * 60;  // five seconds at the headless frame rate

  std::filesystem::path dir_;
  PhaseWatch watch_;
  MomentWatch moments_;
  std::string scene_;
  std::string phase_;
  int framesInPhase_ = 0;
  int count_ = 0;
};

// Checked before the run rather than at its first picture, which may be minutes in: the
// folder is made when missing, and a file is written and removed, since permission bits
// alone do not tell (a read-only mount, root, access lists).
bool PrepareFolderForPictures(const std::string& dir, std::string& error) {
  const std::string shown = "--screenshot " + dir + ": ";
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
    error = shown + "it is a file, not a folder";
    return false;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = shown + "cannot make the folder: " + ec.message();
    return false;
  }
  std::string probe = (std::filesystem::path(dir) / ".scrap-rumble-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = shown + "cannot write pictures there: " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// A scene the game asked for that cannot be loaded ends the run with an error: the game
// cannot go where it meant to, and would otherwise wait on the old scene for ever.
bool LoadFailed(const eng::Engine& engine) {
  if (engine.lastLoadError().empty()) return false;
  std::fprintf(stderr, "scrap-rumble: stopped, a scene could not be loaded: %s\n", engine.lastLoadError().c_str());
  return true;
}

// --tap and --key: a press and release through the same path a finger takes.
void TapsDue(eng::Engine& engine, const Options& options, int frame) {
  for (const Tap& tap : options.taps) {
    if (tap.frame != frame) continue;
    eng::Input& input = engine.System<eng::Input>();
    input.Inject(eng::InputEvent::PointerDown(eng::Vec2(tap.x, tap.y)));
    input.Inject(eng::InputEvent::PointerUp(eng::Vec2(tap.x, tap.y)));
  }
  for (const KeyTap& key : options.keys) {
    if (key.frame != frame) continue;
    engine.System<eng::Input>().Inject(eng::InputEvent::KeyDown(key.key));
    engine.System<eng::Input>().Inject(eng::InputEvent::KeyUp(key.key));
  }
}

// A level started by hand is the one the stored progress names next, so its win goes on to
// the level after it and a loss retries it, as in a game played there from the boot scene.
// A fresh install is taken as one played through to that level. A scene past the levels (a
// longer build list in --assets) is played without being stored: the game would refuse it.
void StartProgressAt(eng::ProgressStore& store, int level) {
  if (game::LevelManager::OutOfRange(game::LevelManager::CURRENT_LEVEL, level)) return;
  if (game::LevelManager::PlayedLevel(store) > 0)
    store.SetInt(game::LevelManager::CURRENT_LEVEL, level);
  else
    store.SetInts({{game::LevelManager::GLOBAL_LEVEL, level}, {game::LevelManager::CURRENT_LEVEL, level}});
}

// What a run writes on the player's say: the files are claimed before the run and written
// from its first frame on.
class Launch {
 public:
  Launch(const Options& options, eng::Replay* replay) : options_(options), replay_(replay) {}

  // Every check that can refuse the run and writes nothing the player keeps: the picture
  // folder, the data folder, the output files (claimed, not yet emptied). False with `error`.
  bool Check(std::string& error) {
    if (!options_.screenshotDir.empty() && !PrepareFolderForPictures(options_.screenshotDir, error)) return false;
    if (!replay_) {
      dataDir_ = eng::ResolveDataDir(options_.dataDir, error);
      if (!dataDir_) return false;
    }
    if (!options_.recordFile.empty() && !record_.Open(options_.recordFile, error)) {
      error = "--record " + error;
      return false;
    }
    if (!options_.soundLog.empty() && !soundLog_.Open(options_.soundLog, error)) {
      error = "--sound-log " + error;
      return false;
    }
    return true;
  }

  // The engine's services over the assets, with the progress the run plays from read now;
  // nothing is written to it yet.
  void ProvideServices(eng::Engine& engine, const std::filesystem::path& assets) {
    if (replay_) {
      // Played from the recorded progress in memory: a replay never touches the player's files.
      game::ProvideServices(engine, eng::DataPaths(assets, std::nullopt));
      eng::ProgressStore& progress = engine.Service<eng::ProgressStore>();
      for (const auto& [key, value] : replay_->start.stored) progress.SetInt(key, value);
      // The settings show on screen (the speaker button), so they start as recorded too.
      eng::SettingsStore& settings = engine.Service<eng::SettingsStore>();
      for (const auto& [key, value] : replay_->start.settings) settings.SetBool(key, value);
      tape_ = ReplayTape::Play(std::move(*replay_));  // a long recording is held once, not twice
    } else {
      game::ProvideServices(engine, eng::DataPaths(assets, *dataDir_));
    }
  }

  // Right before the first scene loads, once nothing else can refuse the run (the window is
  // open): the options that write are applied and the output files start.
  bool Begin(eng::Engine& engine, std::uint64_t seed) {
    std::string error;
    if (soundLog_.open()) {
      std::FILE* file = soundLog_.Take(error);
      if (!file) return !Tell("--sound-log " + error);
      engine.System<eng::Audio>().log().Adopt(file, options_.soundLog);
    }
    eng::ProgressStore& progress = engine.Service<eng::ProgressStore>();
    if (!replay_) {
      if (options_.resetProgress) progress.DeleteAll();
      if (options_.mute) game::SetSoundOn(engine, false);
      if (options_.scene >= game::LevelManager::kFirstLevel) StartProgressAt(progress, options_.scene);
    }
    if (record_.open()) {
      std::FILE* file = record_.Take(error);
      if (!file) return !Tell("--record " + error);
      eng::ReplayStart start;
      start.gameVersion = SR_GAME_VERSION;
      start.seed = seed;
      start.scene = options_.scene;
      start.levelLimit = options_.levels;
      start.frameLimit = options_.frames;
      // A stored number out of its range is left out: the game reads one as missing (and a
      // replay would refuse it), so the recording plays from the same start either way.
      int min = 0, max = 0;
      for (const auto& [key, value] : progress.values())
        if (!StoredNumberRange(key, min, max) || (value >= min && value <= max)) start.stored[key] = value;
      for (const auto& [key, value] : engine.Service<eng::SettingsStore>().values()) start.settings[key] = value;
      tape_ = ReplayTape::Record(file, options_.recordFile, std::move(start));
    }
    if (tape_) tape_->Begin(engine);
    return true;
  }

  ReplayTape* tape() const { return tape_.get(); }

  // After each frame: a recording or sound log the disk stopped taking ends the run at once,
  // since what it was started for is lost from here on.
  bool OutputFailed(eng::Engine& engine) const {
    const std::string& log = engine.System<eng::Audio>().log().failure();
    if (!log.empty()) {
      Tell("stopped, the sound log could not be written: " + log);
      std::string same;  // the failure just told
      engine.System<eng::Audio>().log().Close(same);
      return true;
    }
    if (tape_ && !tape_->writeFailure().empty())
      return Tell("stopped, the recording could not be written: " + tape_->writeFailure());
    return false;
  }

  // The end of a run: the sound log's last lines reach the disk, or the run fails.
  int Finish(eng::Engine& engine, int code) {
    std::string error;
    eng::SoundLog& log = engine.System<eng::Audio>().log();
    if (log.open() && !log.Close(error)) {
      Tell("the sound log could not be written in full: " + error);
      code = code == 0 ? 1 : code;
    }
    return tape_ ? tape_->Report(code) : code;
  }

 private:
  // Prints the line; true, for the callers that stop on it.
  static bool Tell(const std::string& error) {
    std::fprintf(stderr, "scrap-rumble: %s\n", error.c_str());
    return true;
  }

  const Options& options_;
  eng::Replay* replay_;  // moved into the tape as the run starts
  std::optional<std::filesystem::path> dataDir_;
  eng::OutputFile record_;
  eng::OutputFile soundLog_;
  std::unique_ptr<ReplayTape> tape_;
};

int RunHeadless(eng::Engine& engine, const Options& options, const Launch& launch) {
  ReplayTape* tape = launch.tape();
  PhaseLog phases;
  LevelLimit limit(options.levels);
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    TapsDue(engine, options, frame);
    engine.Frame(tape ? tape->BeforeFrame(engine, kHeadlessFrameTime) : kHeadlessFrameTime);
    if (LoadFailed(engine) || launch.OutputFailed(engine)) return 1;
    phases.AfterFrame(engine);
    if (engine.quitRequested() || limit.Reached(engine)) break;
  }
  return 0;
}

// A level started by --scene gets the services the boot scene keeps across loads (analytics,
// the social client), as a launch through the boot would: the boot is built, never played.
bool LoadFirstScene(eng::Engine& engine, int scene) {
  if (scene > 0 && !engine.LoadScene(0)) return false;
  return engine.LoadScene(scene);
}

int RunWithPicture(eng::Engine& engine, const Options& options, Launch& launch, std::uint64_t seed, bool replaying) {
  eng::PlatformOptions po;
  po.width = options.windowWidth;
  po.height = options.windowHeight;
  po.fullscreen = options.fullscreen;
  po.fitToDisplay = !options.windowSizeAsked;
  po.offscreen = options.offscreen;
  if (!options.screenshotDir.empty()) po.screenshotDir = options.screenshotDir;
  // A recorded screen no window can have: only a headless replay, which needs none, plays it.
  if (replaying && (po.width > eng::Platform::kMaxSide || po.height > eng::Platform::kMaxSide)) {
    std::fprintf(
        stderr,
        "scrap-rumble: --replay %s: its recorded screen of %dx%d is larger than a window or picture can be (%d "
        "pixels a side); --headless plays it without pictures\n",
        options.replayFile.c_str(), po.width, po.height, eng::Platform::kMaxSide);
    return 1;
  }
  eng::Platform platform(engine);
  std::string error;
  if (!platform.Open(po, error)) {
    // Say what does work: --offscreen is no way out when it failed itself.
    const char* instead = options.offscreen ? (replaying ? "; --headless plays the replay without pictures"
                                                         : "; --headless runs without pictures")
                                            : "; without a display run with --headless (no pictures) or --offscreen "
                                              "(pictures through Mesa)";
    std::fprintf(stderr, "scrap-rumble: cannot open the %s: %s%s\n", options.offscreen ? "offscreen picture" : "window",
                 error.c_str(), instead);
    return 1;
  }
  engine.log().Info("game data: " + engine.Service<eng::DataPaths>().assetsRoot().string());
  const eng::Bitmap icon = DrawIcon(kWindowIconSize);
  if (!platform.SetIcon(icon.width, icon.height, icon.rgba, error)) engine.log().Warning(error);
  eng::Input& input = engine.System<eng::Input>();
  game::InstallButtonSound(engine);
  // Sound is a nicety: without a card the game plays on, silent, and says so once.
  eng::Audio& audio = engine.System<eng::Audio>();
  audio.OpenDeviceInBackground();
  // Before the platform shuts SDL down, whichever way this function returns.
  struct CloseSound {
    eng::Audio& audio;
    ~CloseSound() { audio.CloseDevice(); }
  } closeSound{audio};
  // A replay's input is all in its file: the live mouse and keys must not join in.
  if (!replaying) platform.SetEventHandler([&input](const SDL_Event& e) { input.HandleSdlEvent(e); });
  if (!launch.Begin(engine, seed)) return 1;
  ReplayTape* tape = launch.tape();
  if (!LoadFirstScene(engine, options.scene)) return 1;

  PhaseCamera shots(options.screenshotDir);
  PhaseLog phases;
  LevelLimit limit(options.levels);
  FirstFrames firstFrames(options.timing);
  FrameClock clock(options.timing);
  if (shots.enabled()) platform.SetScreenshotNamer([&shots] { return shots.Next("key"); });
  // Offscreen runs make pictures, not play: fixed frame time, no waiting for deadlines.
  const bool paced = !platform.offscreen();
  int frame = 0;
  while (options.frames < 0 || frame < options.frames) {
    platform.PumpEvents();
    if (platform.quitRequested() || engine.quitRequested()) break;
    // Minimised or in the background the game stands still: no frame runs, so nothing
    // that counts frames (routines, the level opening) moves on, and --frames waits too.
    audio.SetAway(platform.paused());
    if (platform.paused()) {
      platform.PaceFrame(engine.time().targetFrameRate);
      continue;
    }
    float dt = paced ? static_cast<float>(platform.PaceFrame(engine.time().targetFrameRate)) : kHeadlessFrameTime;
    if (tape) dt = tape->BeforeFrame(engine, dt);
    // Asked before the frame: a scene or phase that changed during the last one is first
    // drawn in this one, so the picture shows it rather than what it replaced.
    const std::optional<std::string> changed = shots.enabled() ? shots.Changed(engine) : std::nullopt;
    TapsDue(engine, options, frame);
    clock.Start();
    engine.Frame(dt);
    clock.Pause();
    if (LoadFailed(engine) || launch.OutputFailed(engine)) return 1;
    phases.AfterFrame(engine);
    ++frame;
    if (changed) platform.SaveScreenshot(*changed);
    if (shots.enabled() && frame == options.frames) platform.SaveScreenshot(shots.Next("end"));
    clock.Start();
    if (options.timing) platform.FinishGpu();  // the picture is really drawn, not just queued
    platform.EndFrame();
    clock.Stop(engine, frame - 1);
    firstFrames.AfterDrawn(engine);
    if (limit.Reached(engine)) break;
  }
  clock.Report();
  if (tape) tape->EndOfRun(engine);
  if (shots.enabled() && frame != options.frames) {
    // Ended by a quit: draw the scene as it stands, without moving time, for the last picture.
    engine.Frame(0.0f);
    platform.SaveScreenshot(shots.Next("end"));
    platform.EndFrame();
  }
  if (!platform.lastScreenshotError().empty()) {
    std::fprintf(stderr, "scrap-rumble: screenshot failed: %s\n", platform.lastScreenshotError().c_str());
    return 1;
  }
  for (const std::string& path : platform.savedScreenshots()) engine.log().Info("saved " + path);
  return 0;
}

int PlayWith(const std::filesystem::path& assets, const Options& options, eng::Replay* replay) {
  // The run's log: the engine writes to it, and it outlives the engine for the run's last lines.
  eng::Logger log;
  // Everything that can refuse the run is asked before anything is written: a refused run
  // leaves the player's progress, settings and files as they were.
  Launch launch(options, replay);
  std::string error;
  if (!launch.Check(error)) {
    std::fprintf(stderr, "scrap-rumble: %s\n", error.c_str());
    return 1;
  }
  // Drawn here when not given, so a recording can name the seed the game played with.
  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Outlives the engine: the scenes' bound actions run through it.
  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);

  // The first scenes are read now, not only once loaded: data that cannot be loaded refuses
  // the run before it writes anything (a --scene the build list lacks, a damaged level).
  // Their first loads build what was read here rather than reading the files again.
  const eng::SceneProvider scenes = eng::MakeSceneProvider(assets, registry);
  auto firstRecipes = std::make_shared<std::map<int, eng::SceneRecipe>>();
  for (const int index : {0, options.scene}) {
    if (firstRecipes->contains(index)) continue;
    std::optional<eng::SceneRecipe> recipe = scenes(index, error);
    if (!recipe) {
      std::fprintf(stderr, "scrap-rumble: a scene could not be loaded: %s\n", error.c_str());
      return 1;
    }
    firstRecipes->emplace(index, std::move(*recipe));
  }
  eng::Engine engine(log);
  engine.SeedRandom(seed);
  launch.ProvideServices(engine, assets);
  engine.SetSceneProvider([scenes, firstRecipes](int index, std::string& error) -> std::optional<eng::SceneRecipe> {
    if (auto it = firstRecipes->find(index); it != firstRecipes->end()) {
      eng::SceneRecipe recipe = std::move(it->second);
      firstRecipes->erase(it);
      return recipe;
    }
    return scenes(index, error);
  });
  // Every system, in the order the frame runs them.
  game::AddGameSystems(engine, options.headless ? game::Drawing::Headless : game::Drawing::Drawn);
  if (options.autoplay) game::Autoplay::Begin(engine);
  eng::Audio& audio = engine.System<eng::Audio>();
  game::RegisterGameSounds(audio);
  game::ApplySoundChoice(engine, game::SoundOn(engine));
  int code = 0;
  if (!options.headless) {
    code = RunWithPicture(engine, options, launch, seed, replay != nullptr);
  } else {
    log.Info("game data: " + assets.string());
    log.Info("sound: headless, no sound device opened; sounds are only logged");
    game::InstallButtonSound(engine);
    if (!launch.Begin(engine, seed) || !LoadFirstScene(engine, options.scene)) return 1;
    code = RunHeadless(engine, options, launch);
    // Stopped by an error, the run has no end state to write down or compare.
    if (launch.tape() && code == 0) launch.tape()->EndOfRun(engine);
  }
  return launch.Finish(engine, code);
}

// Said once at the start, so a flag the recording decides instead is never dropped unseen.
void SayWhatTheReplayOverrides(const Options& o) {
  const std::string said = WhatTheReplayOverrides(o);
  if (!said.empty()) std::fprintf(stderr, "scrap-rumble: %s\n", said.c_str());
}
}  // namespace

int Play(const std::filesystem::path& assets, const Options& options) {
  if (options.replayFile.empty()) return PlayWith(assets, options, nullptr);
  std::string error;
  std::optional<eng::Replay> replay = ReplayTape::Read(options.replayFile, error);
  if (!replay) {
    std::fprintf(stderr, "scrap-rumble: --replay %s\n", error.c_str());
    return 2;
  }
  SayWhatTheReplayOverrides(options);
  return PlayWith(assets, ReplayTape::OptionsFor(*replay, options), &*replay);
}

}  // namespace app
