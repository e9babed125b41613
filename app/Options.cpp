/*
 * Turns the command line into an Options value through one table of flags, whose rows say what may
 * follow a flag, where its value goes and how it behaves beside a replay. ParseOptions looks a
 * word up and hands its row to Take, which consumes the value and stores it through the row's
 * member pointer or function; the first error ends the reading. Rules that join several flags wait
 * until the whole line is read. The help text and the replay's notice are built from the same
 * rows, so they follow a change to the table.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/input/Key.h"
#include "game/core/LevelManager.h"

namespace app {
namespace {
constexpr long long kLastScene = game::LevelManager::kLastLevel;  // 0 is the boot scene
constexpr int kMaxPixel = 16384;

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12a" leaves p short of end and fails, as do an empty text, a leading space and a plus sign.
// `out` is written on success alone.
bool ParseInt(std::string_view s, long long min, long long max, long long& out) {
  long long v = 0;
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || v < min || v > max) return false;
  out = v;
  return true;
}

// Splits at the first x, so "540x960x2" fails on "960x2". Both sides are parsed before either is
// stored, which keeps a half-read size out of the options.
bool ReadWindow(Options& o, const std::string& v) {
  const auto x = v.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), 64, kMaxPixel, w) ||
      !ParseInt(std::string_view(v).substr(x + 1), 64, kMaxPixel, h))
    return false;
  o.windowWidth = static_cast<int>(w);
  o.windowHeight = static_cast<int>(h);
  return true;
}

// "120:270,480" is a tap in frame 120 at x 270, y 480. The tests for a missing or misplaced
// separator come first in the condition because the lengths below are unsigned: with the comma
// before the colon, comma - colon - 1 would wrap round. Repeated --tap flags add up in the order
// given.
bool ReadTap(Options& o, const std::string& v) {
  const std::string_view s = v;
  const auto colon = s.find(':'), comma = s.find(',');
  long long f = 0, x = 0, y = 0;
  if (colon == std::string::npos || comma == std::string::npos || comma < colon ||
      !ParseInt(s.substr(0, colon), 0, INT32_MAX, f) ||
      !ParseInt(s.substr(colon + 1, comma - colon - 1), 0, kMaxPixel, x) ||
      !ParseInt(s.substr(comma + 1), 0, kMaxPixel, y))
    return false;
  o.taps.push_back({static_cast<int>(f), static_cast<float>(x), static_cast<float>(y)});
  return true;
}

bool ReadKey(Options& o, const std::string& v) {
  const auto colon = v.find(':');
  long long f = 0;
  // Without a colon, colon + 1 would wrap to 0 and the whole text would be looked up as a key
  // name. Unknown stands in for that case, so the test below also turns down a bare "30", which
  // does parse as a frame.
  const eng::Key key = colon == std::string::npos ? eng::Key::Unknown : eng::KeyFromName(v.substr(colon + 1));
  if (!ParseInt(std::string_view(v).substr(0, colon), 0, INT32_MAX, f) || key == eng::Key::Unknown) return false;
  o.keys.push_back({static_cast<int>(f), key});
  return true;
}

// In --help's order. A Name is never empty: an empty folder would read as "not given" and
// quietly use the default one instead (an unset variable in `--data-dir "$DIR"` would then
// save into the player's real progress).
constexpr Flag kFlags[] = {
    {.name = "--headless", .help = "no window; fixed frame time of 1/60 s", .on = &Options::headless},
    {.name = "--offscreen", .help = "render without a display (pictures, tests)", .on = &Options::offscreen},
    {.name = "--window",
     .value = "WxH",
     .help = "window size in pixels (default 540x960, shrunk to fit the desktop)",
     .takes = Takes::Text,
     .expects = "WIDTHxHEIGHT",
     .replay = WithReplay::Overridden,
     .replayNote = "(the recorded screen size is used)",
     .on = &Options::windowSizeAsked,
     .read = ReadWindow},
    {.name = "--fullscreen", .help = "fill the screen", .on = &Options::fullscreen},
    {.name = "--frames",
     .value = "N",
     .help = "stop after N frames",
     .takes = Takes::Number,
     .expects = "a whole number",
     .max = INT32_MAX,
     .replay = WithReplay::Refused,
     .number = [](Options& o, long long n) { o.frames = static_cast<int>(n); }},
    {.name = "--levels",
     .value = "N",
     .help = "stop once N levels were played through their results to the next level",
     .takes = Takes::Number,
     .expects = "a number of levels",
     .min = 1,
     .max = INT32_MAX,
     .replay = WithReplay::Refused,
     .number = [](Options& o, long long n) { o.levels = static_cast<int>(n); }},
    {.name = "--seed",
     .value = "N",
     .help = "seed the game's random numbers (replays a run)",
     .takes = Takes::Number,
     .expects = "a whole number",
     .max = INT64_MAX,
     .replay = WithReplay::Refused,
     .number = [](Options& o, long long n) { o.seed = static_cast<std::uint64_t>(n); }},
    {.name = "--scene",
     .value = "N",
     .help = "start at build index N instead of the boot scene",
     .takes = Takes::Number,
     .expects = "a build index",
     .max = kLastScene,
     .replay = WithReplay::Refused,
     .number = [](Options& o, long long n) { o.scene = static_cast<int>(n); }},
    {.name = "--data-dir",
     .value = "DIR",
     .help = "where progress and analytics are kept",
     .takes = Takes::Name,
     .expects = "a folder",
     .replay = WithReplay::Ignored,
     .replayNote = "(the recorded progress is played in memory; no file is read or written)",
     .text = &Options::dataDir},
    {.name = "--assets",
     .value = "DIR",
     .help = "use the game data in DIR",
     .takes = Takes::Name,
     .expects = "a folder",
     .text = &Options::assetsDir},
    {.name = "--screenshot",
     .value = "DIR",
     .help = "save a picture at each phase change, 5 s into each phase and at the end",
     .takes = Takes::Name,
     .expects = "a folder",
     .text = &Options::screenshotDir},
    {.name = "--sound-log",
     .value = "FILE",
     .help = "write every sound started (frame, game time, name) to FILE",
     .takes = Takes::Name,
     .expects = "a file name",
     .text = &Options::soundLog},
    {.name = "--record",
     .value = "FILE",
     .help = "write the run's seed, start and input to FILE, to replay it exactly",
     .takes = Takes::Name,
     .expects = "a file",
     .replay = WithReplay::Refused,
     .replayNote = "--record and --replay together: a replay is played, not recorded again",
     .text = &Options::recordFile},
    {.name = "--replay",
     .value = "FILE",
     .help = "play a recording back as recorded (progress, settings, screen; the files are left untouched)",
     .takes = Takes::Name,
     .expects = "a file",
     .text = &Options::replayFile},
    {.name = "--reset-progress",
     .help = "forget the stored level numbers before starting",
     .replay = WithReplay::Refused,
     .on = &Options::resetProgress},
    {.name = "--autoplay",
     .help = "a bot plays, steering through the on-screen joystick",
     .replay = WithReplay::Refused,
     .on = &Options::autoplay},
    {.name = "--timing", .help = "log the time from start to each scene's first drawn frame", .on = &Options::timing},
    {.name = "--mute",
     .help = "turn the sound off (remembered, like the HUD's sound button)",
     .replay = WithReplay::Overridden,
     .replayNote = "(the sound is on or off as recorded)",
     .on = &Options::mute},
    {.name = "--tap",
     .value = "FRAME:X,Y",
     .help = "tap at pixel X,Y (from the lower-left) as frame FRAME begins",
     .takes = Takes::Text,
     .expects = "FRAME:X,Y in whole numbers",
     .replay = WithReplay::Refused,
     .read = ReadTap},
    {.name = "--key",
     .value = "FRAME:KEY",
     .help = "press and let go of a key (Escape, Back, ...) as frame FRAME begins",
     .takes = Takes::Text,
     .expects = "FRAME:KEY with a key name such as Escape",
     .replay = WithReplay::Refused,
     .read = ReadKey},
    {.name = "--validate",
     .value = "[PATH...]",
     .help = "check data files (default: all of the assets) and exit",
     .takes = Takes::Paths,
     .on = &Options::validate,
     .paths = &Options::validatePaths},
    {.name = "--version", .help = "print the game's version and exit", .on = &Options::version},
    {.name = "--help", .help = "show this text", .on = &Options::help, .alias = "-h"},
};

// The alias is compared only when the row has one: otherwise an empty argument would equal the
// first row's empty alias and be taken for --headless.
const Flag* Find(std::string_view arg) {
  for (const Flag& flag : kFlags)
    if (arg == flag.name || (!flag.alias.empty() && arg == flag.alias)) return &flag;
  return nullptr;
}

// Two dashes make a flag, one does not. So "--frames -5" reaches the range check and is told what
// was expected, while a -h after --validate is taken as a path. A folder whose name begins with
// two dashes cannot be given as it stands.
bool IsFlag(const std::string& arg) { return arg.rfind("--", 0) == 0; }

// Takes the flag at args[i] and what follows it; an error, or empty.
std::string Take(const Flag& flag, const std::vector<std::string>& args, std::size_t& i, Options& o) {
  // Set before the value is read, so --validate with no paths still switches validation on, and
  // --window marks its size as asked for. If the value then turns out bad, the caller gets an
  // error along with the flag already set.
  if (flag.on) o.*flag.on = true;
  if (flag.takes == Takes::Nothing) return {};
  if (flag.takes == Takes::Paths) {
    while (i + 1 < args.size() && !IsFlag(args[i + 1])) (o.*flag.paths).push_back(args[++i]);
    return {};
  }
  // A flag in the value's place counts as a missing value: "--frames --mute" is refused here
  // instead of --mute being swallowed.
  if (i + 1 >= args.size() || IsFlag(args[i + 1])) return std::string(flag.name) + " needs a value";
  // Moving i on here makes the caller's loop step past the value; it would otherwise look the
  // value up as a flag.
  const std::string& v = args[++i];
  const std::string bad = std::string(flag.name) + " expects " + Expected(flag) + ", got ";
  switch (flag.takes) {
    case Takes::Number: {
      long long n = 0;
      // The range check must come before the row's function, which narrows without a check of its
      // own: --frames 3000000000 stops here because the row's max is INT32_MAX.
      if (!ParseInt(v, flag.min, flag.max, n)) return bad + "'" + v + "'";
      flag.number(o, n);
      return {};
    }
    case Takes::Name:
      if (v.empty()) return bad + "an empty value";
      // A repeated flag overwrites the earlier value, so the last one counts.
      o.*flag.text = v;
      return {};
    case Takes::Text: return flag.read(o, v) ? std::string() : bad + "'" + v + "'";
    // Both have returned above; they are named so that the switch covers the whole enum.
    case Takes::Nothing:
    case Takes::Paths: break;
  }
  return {};
}

// "--a, --b and --c"
std::string Listed(const std::vector<std::string_view>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
  return out;
}

// Lines of at most kUsageWidth characters, broken between words.
constexpr std::size_t kUsageWidth = 100;
std::string Wrapped(const std::string& text) {
  std::string out, line;
  for (std::size_t at = 0; at < text.size();) {
    // The last word has no space after it, so find gives npos and the text's size is used instead;
    // `at` then ends up past the size, which ends the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    // The 1 is the joining space: a line of 95 characters still takes a word of 4, but a word of 5
    // would make 101 and starts a new line. A word longer than the limit gets a line to itself,
    // uncut.
    if (!line.empty() && line.size() + 1 + word.size() > kUsageWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  return out + line + "\n";
}
}  // namespace

std::span<const Flag> Flags() { return kFlags; }

// With the table's rows, --frames gives "a whole number" and --levels "a number of levels from 1
// up", while --scene is told both ends.
std::string Expected(const Flag& flag) {
  std::string says(flag.expects);
  // The other kinds leave min and max at 0, which would read as "from 0 to 0".
  if (flag.takes != Takes::Number) return says;
  // A range open at the top is only told its bottom, and a bottom of 0 goes without saying.
  if (flag.max >= INT32_MAX) return flag.min == 0 ? says : says + " from " + std::to_string(flag.min) + " up";
  return says + " from " + std::to_string(flag.min) + " to " + std::to_string(flag.max);
}

std::string Usage() {
  std::size_t width = 0;
  // The widest entry sets the help column for all: "--validate [PATH...]" is 20 characters, so
  // with the indent and the gap the help begins after 24.
  for (const Flag& flag : kFlags) width = std::max(width, flag.name.size() + 1 + flag.value.size());
  std::string u = "usage: scrap-rumble [options]\n";
  std::vector<std::string_view> refused, givesWay;
  for (const Flag& flag : kFlags) {
    std::string line = "  " + std::string(flag.name) + (flag.value.empty() ? "" : " ") + std::string(flag.value);
    // This pads and never cuts, since width is the maximum over the same rows.
    line.resize(2 + width + 2, ' ');
    u += line + std::string(flag.help);
    if (flag.takes == Takes::Number && flag.max < INT32_MAX)
      u += " (" + std::string(flag.value) + " from " + std::to_string(flag.min) + " to " + std::to_string(flag.max) +
           ")";
    u += "\n";
    // Collected from the rows so that the paragraph on --replay below names the same flags the
    // parser refuses or gives way on.
    if (flag.replay == WithReplay::Refused) refused.push_back(flag.name);
    if (flag.replay == WithReplay::Overridden || flag.replay == WithReplay::Ignored) givesWay.push_back(flag.name);
  }
  u += "The FILE of --record and --sound-log is a regular file or a new one (not a folder, pipe or device);\n"
       "a write to it that fails (a full disk) stops the run at once.\n";
  // Wrapped at run time because its length depends on the two lists; the fixed texts around it
  // carry their own line breaks.
  u += Wrapped("--replay plays the game its file recorded: it refuses " + Listed(refused) + ", and " +
               Listed(givesWay) + " give way to it.");
  u += "exit status:\n"
       "  0  the run ended as asked (a replay: on the recorded state)\n"
       "  1  the run failed: a file or folder it cannot use, no window, a write that failed, a replay that went "
       "another way\n"
       "  2  a bad command line, or a replay file that cannot be played (damaged, cut short, foreign or from another "
       "version)\n";
  return u;
}

std::string VersionLine() { return std::string("scrap-rumble ") + SR_GAME_VERSION; }

// On an error the options hold whatever was read up to then, so a caller has to look at `error`
// before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // What a replay refuses is told once the whole line is read: the last such flag, unless
  // one has a line of its own.
  const Flag* refused = nullptr;
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const Flag* flag = Find(args[i]);
    if (!flag) {
      r.error = "unknown option '" + args[i] + "'";
      break;
    }
    // The table's spelling is kept, not the typed one: -h is noted as --help, and the view points
    // at a literal that outlives `args`.
    o.given.push_back(flag->name);
    // "--seed 3 --frames 10" ends up naming --frames, but once --record is met it stays, because
    // its note is not empty.
    if (flag->replay == WithReplay::Refused && (!refused || refused->replayNote.empty())) refused = flag;
    r.error = Take(*flag, args, i, o);
  }
  // Checked after the loop, as --replay may stand before or after the flags it refuses. An empty
  // replayFile means the flag was not given, since Take turns an empty name down.
  if (r.error.empty() && !o.replayFile.empty() && refused)
    r.error = refused->replayNote.empty()
                  ? std::string(refused->name) + " with --replay: the recording sets the game it plays back"
                  : std::string(refused->replayNote);
  if (r.error.empty() && o.headless && !o.screenshotDir.empty())
    r.error = "--screenshot needs a picture, and --headless draws none: use --offscreen instead";
  return r;
}

// Goes through the table and not through `given`, so a flag typed twice is told once and the order
// is the table's.
std::string WhatTheReplayOverrides(const Options& o) {
  if (o.replayFile.empty()) return {};
  std::string overrides, ignores;
  for (const Flag& flag : kFlags) {
    if (flag.replay != WithReplay::Overridden && flag.replay != WithReplay::Ignored) continue;
    if (std::find(o.given.begin(), o.given.end(), flag.name) == o.given.end()) continue;
    std::string& to = flag.replay == WithReplay::Overridden ? overrides : ignores;
    to += (to.empty() ? "" : ", ") + std::string(flag.name) + " " + std::string(flag.replayNote);
  }
  if (overrides.empty() && ignores.empty()) return {};
  // With --window and --data-dir both given, the line reads "it overrides --window (...) and
  // ignores --data-dir (...)"; with one kind alone, the "and" drops out.
  std::string said = "--replay plays the recording as it was made: it";
  if (!overrides.empty()) said += " overrides " + overrides;
  if (!ignores.empty()) said += std::string(overrides.empty() ? "" : " and") + " ignores " + ignores;
  return said;
}

}  // namespace app
