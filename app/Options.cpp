#include "app/Options.h"

#include <charconv>
#include <cstdint>

#include "engine/input/Key.h"
#include "game/core/LevelManager.h"

namespace app {
namespace {
constexpr long long kLastScene = game::LevelManager::kLastLevel;  // 0 is the boot scene

bool ParseInt(const std::string& s, long long min, long long max, long long& out) {
  long long v = 0;
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || v < min || v > max) return false;
  out = v;
  return true;
}
}  // namespace

std::string Usage() {
  return "usage: scrap-rumble [options]\n"
         "  --headless            no window; fixed frame time of 1/60 s\n"
         "  --offscreen           render without a display (pictures, tests)\n"
         "  --window WxH          window size in pixels (default 540x960, shrunk to fit the desktop)\n"
         "  --fullscreen          fill the screen\n"
         "  --frames N            stop after N frames\n"
         "  --levels N            stop once N levels were played through their results to the next level\n"
         "  --seed N              seed the game's random numbers (replays a run)\n"
         "  --scene N             start at build index N instead of the boot scene\n"
         "  --data-dir DIR        where progress and analytics are kept\n"
         "  --assets DIR          use the game data in DIR\n"
         "  --screenshot DIR      save a picture at each phase change, 5 s into each phase and at the end\n"
         "  --sound-log FILE      write every sound started (frame, game time, name) to FILE\n"
         "  --record FILE         write the run's seed, start and input to FILE, to replay it exactly\n"
         "  --replay FILE         play a recording back as recorded (progress, settings, screen; the files are left "
         "untouched)\n"
         "  --reset-progress      forget the stored level numbers before starting\n"
         "  --autoplay            a bot plays, steering through the on-screen joystick\n"
         "  --timing              log the time from start to each scene's first drawn frame\n"
         "  --mute                turn the sound off (remembered, like the HUD's sound button)\n"
         "  --tap FRAME:X,Y       tap at pixel X,Y (from the lower-left) as frame FRAME begins\n"
         "  --key FRAME:KEY       press and let go of a key (Escape, Back, ...) as frame FRAME begins\n"
         "  --validate [PATH...]  check data files (default: all of the assets) and exit\n"
         "  --version             print the game's version and exit\n"
         "  --help                show this text\n"
         "The FILE of --record and --sound-log is a regular file or a new one (not a folder, pipe or device);\n"
         "a write to it that fails (a full disk) stops the run at once.\n"
         "exit status:\n"
         "  0  the run ended as asked (a replay: on the recorded state)\n"
         "  1  the run failed: a file or folder it cannot use, no window, a write that failed, a replay that went "
         "another way\n"
         "  2  a bad command line, or a replay file that cannot be played (damaged, cut short, foreign or from another "
         "version)\n";
}

std::string VersionLine() { return std::string("scrap-rumble ") + SR_GAME_VERSION; }

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto value = [&](std::size_t& i, const std::string& flag, std::string& out) {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      r.error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  // An empty folder would read as "not given" and quietly use the default one instead (an
  // unset variable in `--data-dir "$DIR"` would then save into the player's real progress).
  auto folder = [&](std::size_t& i, const std::string& flag, std::string& out) {
    if (value(i, flag, out) && out.empty()) r.error = flag + " expects a folder, got an empty value";
  };
  std::string setsTheGame;  // a flag a replay takes from its file instead
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || a == "--scene" || a == "--levels" || a == "--frames" || a == "--autoplay" ||
        a == "--reset-progress" || a == "--record" || a == "--tap" || a == "--key")
      if (setsTheGame != "--record") setsTheGame = a;
    std::string v;
    long long n = 0;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--offscreen")
      o.offscreen = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--reset-progress")
      o.resetProgress = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--timing")
      o.timing = true;
    else if (a == "--mute")
      o.mute = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--frames") {
      if (value(i, a, v) && !ParseInt(v, 0, INT32_MAX, n)) r.error = "--frames expects a whole number, got '" + v + "'";
      o.frames = static_cast<int>(n);
    } else if (a == "--levels") {
      if (value(i, a, v) && !ParseInt(v, 1, INT32_MAX, n))
        r.error = "--levels expects a number of levels from 1 up, got '" + v + "'";
      o.levels = static_cast<int>(n);
    } else if (a == "--seed") {
      if (value(i, a, v) && !ParseInt(v, 0, INT64_MAX, n)) r.error = "--seed expects a whole number, got '" + v + "'";
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--scene") {
      if (value(i, a, v) && !ParseInt(v, 0, kLastScene, n))
        r.error = "--scene expects a build index from 0 to " + std::to_string(kLastScene) + ", got '" + v + "'";
      o.scene = static_cast<int>(n);
    } else if (a == "--tap") {
      if (value(i, a, v)) {
        const auto colon = v.find(':'), comma = v.find(',');
        long long f = 0, x = 0, y = 0;
        if (colon == std::string::npos || comma == std::string::npos || comma < colon ||
            !ParseInt(v.substr(0, colon), 0, INT32_MAX, f) ||
            !ParseInt(v.substr(colon + 1, comma - colon - 1), 0, 16384, x) ||
            !ParseInt(v.substr(comma + 1), 0, 16384, y))
          r.error = "--tap expects FRAME:X,Y in whole numbers, got '" + v + "'";
        o.taps.push_back({static_cast<int>(f), static_cast<float>(x), static_cast<float>(y)});
      }
    } else if (a == "--key") {
      if (value(i, a, v)) {
        const auto colon = v.find(':');
        long long f = 0;
        const eng::Key key = colon == std::string::npos ? eng::Key::Unknown : eng::KeyFromName(v.substr(colon + 1));
        if (!ParseInt(v.substr(0, colon), 0, INT32_MAX, f) || key == eng::Key::Unknown)
          r.error = "--key expects FRAME:KEY with a key name such as Escape, got '" + v + "'";
        o.keys.push_back({static_cast<int>(f), key});
      }
    } else if (a == "--window") {
      if (value(i, a, v)) {
        const auto x = v.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 16384, w) ||
            !ParseInt(v.substr(x + 1), 64, 16384, h))
          r.error = "--window expects WIDTHxHEIGHT, got '" + v + "'";
        o.windowWidth = static_cast<int>(w);
        o.windowHeight = static_cast<int>(h);
        o.windowSizeAsked = true;
      }
    } else if (a == "--data-dir")
      folder(i, a, o.dataDir);
    else if (a == "--assets")
      folder(i, a, o.assetsDir);
    else if (a == "--screenshot")
      folder(i, a, o.screenshotDir);
    else if (a == "--sound-log") {
      if (value(i, a, o.soundLog) && o.soundLog.empty())
        r.error = "--sound-log expects a file name, got an empty value";
    } else if (a == "--record" || a == "--replay") {
      std::string& file = a == "--record" ? o.recordFile : o.replayFile;
      if (value(i, a, file) && file.empty()) r.error = a + " expects a file, got an empty value";
    } else if (a == "--validate") {
      o.validate = true;
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validatePaths.push_back(args[++i]);
    } else {
      r.error = "unknown option '" + a + "'";
    }
  }
  if (r.error.empty() && !o.replayFile.empty() && !setsTheGame.empty())
    r.error = setsTheGame == "--record" ? "--record and --replay together: a replay is played, not recorded again"
                                        : setsTheGame + " with --replay: the recording sets the game it plays back";
  if (r.error.empty() && o.headless && !o.screenshotDir.empty())
    r.error = "--screenshot needs a picture, and --headless draws none: use --offscreen instead";
  return r;
}

}  // namespace app
