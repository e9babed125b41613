/*
 * Reads a recorded run from a text file into a Replay, or refuses it with a message saying what is
 * wrong. ReadReplay checks the file itself, then its first line, then hands the fixed-order header
 * to ReadStart and loops over the body, where the first word picks the record type. Parser
 * supplies one split line at a time and builds the messages that carry a line number. Limits from
 * ReplayRules are tested before a record is stored, and a result is returned only once an end
 * record has agreed with the frames counted so far.
 */
#include "engine/input/ReplayReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {
namespace fmt = replay_format;

// Longer than any recording of a whole game, so a huge stray file is refused rather than read.
constexpr std::uintmax_t kMaxBytes = 512ull * 1024 * 1024;
// --frames counts in an int; over a year at 60 frames a second.
constexpr std::int64_t kMaxFrames = INT32_MAX;
// Into `out`, emptied first: one list serves every line of a file.
void Words(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    // The words are views into the line, not copies, so they hold only until the line's buffer is
    // next changed. Runs of spaces count as one separator, and tabs are not separators.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
}

template <class N>
bool Parse(std::string_view w, N& out) {
  // The whole word must be used up: "12" parses, "12x" and an empty word do not. A number too
  // large for N fails as well, and a minus sign fails for an unsigned N.
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  if constexpr (std::is_floating_point_v<N>) {
    // from_chars accepts "inf" and "nan" as floating-point numbers, and these must not reach
    // positions or frame times.
    if (ec == std::errc() && !std::isfinite(out)) return false;
  }
  return ec == std::errc() && p == end;
}

// The longest record the writer makes is under 200 bytes; a longer line is not a replay's,
// and is refused as soon as it is this long, without reading the rest of it.
constexpr std::size_t kMaxLine = 1024;
// How much of a damaged line a message quotes.
constexpr std::size_t kQuoted = 60;

// A line as a message shows it: cut short, with anything unprintable escaped, so a stray
// binary or huge file gives a message of one short line.
std::string Excerpt(std::string_view line, bool cut = false) {
  // Backslash and quote are escaped too, so the quoted text stays unambiguous inside the message's
  // own quotes. A tab comes out as \x09.
  std::string out;
  for (std::size_t i = 0; i < line.size() && i < kQuoted; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (cut || line.size() > kQuoted) out += "...";
  return out;
}

// Reads the file a line at a time, each failure naming the file and line. A file edited
// elsewhere reads the same: a UTF-8 byte-order mark and CRLF line ends are taken off.
class Parser {
 public:
  Parser(std::string shown, std::FILE* in) : file_(std::move(shown)), in_(in) { line_.reserve(kMaxLine); }

  // False at the end of the file, or on a line too long to be a record (then failed()).
  bool NextLine() {
    if (!failure_.empty()) return false;
    line_.clear();
    bool any = false;
    int c = 0;
    while ((c = std::getc(in_)) != EOF && c != '\n') {
      any = true;
      // The test runs before the byte is appended, so a line of exactly 1024 bytes passes and the
      // next byte fails it. The number is raised first so that Where() names this line and not the
      // one before.
      if (line_.size() == kMaxLine) {
        ++number_;
        failure_ = Where() + "a line longer than any record (over " + std::to_string(kMaxLine) +
                   " bytes), not a replay's: '" + Excerpt(line_, true) + "'";
        return false;
      }
      line_ += static_cast<char>(c);
    }
    if (c == EOF) {
      if (std::ferror(in_)) {
        failure_ = file_ + ": cannot be read";
        return false;
      }
      if (!any) return false;
      // The writer ends every line: a last line without its end is a write cut off mid-way,
      // to be read as the file cut short, not as a damaged record. A file of one line is
      // read as it is, to say what it is not.
      if (number_ > 0) {
        cutMidLine_ = true;
        return false;
      }
    }
    // Only lines that are accepted count, so after the end of the file number_ still names the
    // last line read.
    ++number_;
    if (number_ == 1 && line_.rfind(kUtf8Mark, 0) == 0) line_.erase(0, kUtf8Mark.size());
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // Splitting comes after both trims because words_ points into line_; erasing the mark
    // afterwards would shift the text under the views. The words are valid until the next call of
    // NextLine.
    Words(line_, words_);
    return true;
  }
  const std::vector<std::string_view>& words() const { return words_; }
  std::string_view line() const { return line_; }
  int number() const { return number_; }
  bool cutMidLine() const { return cutMidLine_; }
  // Reading itself failed (a line far too long, a read error): nothing else is to be said.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

  // A reading failure takes precedence over the caller's text. A header line that is too long is
  // therefore reported as such, although the caller only saw NextLine return false and passed "cut
  // short". Returning false lets callers fail and return in one statement.
  bool Fail(std::string& error, const std::string& what) const {
    error = failed() ? failure_ : Where() + what;
    return false;
  }
  // "expects <form>, got '<line>'"
  bool Expected(std::string& error, const std::string& form) const {
    return Fail(error, "expects '" + form + "', got '" + Excerpt(line_) + "'");
  }
  // A header line `<key> <one number>`.
  template <class N>
  bool Header(std::string_view key, N& out, std::string& error) {
    if (!NextLine()) return Fail(error, "cut short in the start, before '" + std::string(key) + "'");
    if (words_.size() != 2 || words_[0] != key || !Parse(words_[1], out))
      return Expected(error, std::string(key) + " <number>");
    return true;
  }

 private:
  static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  std::string Where() const { return file_ + ":" + std::to_string(number_) + ": "; }

  std::string file_;
  std::FILE* in_;
  std::string line_;
  std::vector<std::string_view> words_;
  int number_ = 0;
  bool cutMidLine_ = false;
  std::string failure_;
};

// The position of the word is the result, and callers cast it to an enum, so each table must keep
// its enum's order. "keyup" is found at 5, which is InputRecord::Kind::KeyUp.
template <std::size_t N>
bool Lookup(const std::array<std::string_view, N>& words, std::string_view w, std::size_t& out) {
  const auto it = std::find(words.begin(), words.end(), w);
  if (it == words.end()) return false;
  out = static_cast<std::size_t>(it - words.begin());
  return true;
}

// `from` is the index of the width, because the header line has one word before it and a body line
// has two (frame and "screen"). The size is tested first, which keeps the indexing in range, and
// sizes and ratio of zero or less are refused.
bool ReadScreen(const std::vector<std::string_view>& w, std::size_t from, Screen& s) {
  return w.size() == from + 3 && Parse(w[from], s.width) && Parse(w[from + 1], s.height) &&
         Parse(w[from + 2], s.pixelRatio) && s.width > 0 && s.height > 0 && s.pixelRatio > 0.0f;
}

// One input line after its frame number: false when its words do not fit its kind.
bool ReadInput(const std::vector<std::string_view>& w, InputRecord::Kind kind, InputRecord& r) {
  using Kind = InputRecord::Kind;
  // Here w[0] is the frame and w[1] the kind, so a record's own values start at w[2]. Word counts
  // are exact, and extra words fail like missing ones. On false, r may be partly filled and must
  // be dropped, as ReadReplay does.
  r.kind = kind;
  std::size_t index = 0;
  switch (kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      if (w.size() != 6 || !Lookup(fmt::kSourceWords, w[2], index)) return false;
      r.source = static_cast<InputRecord::Source>(index);
      return Parse(w[3], r.finger) && Parse(w[4], r.position.x) && Parse(w[5], r.position.y);
    case Kind::SetPointer: {
      int pressed = 0;
      // The line format has no source for "set", so it is given the one that Input::SetPointer
      // uses; with another, a replayed record would not equal the recorded one.
      r.source = InputRecord::Source::Injected;
      if (w.size() != 5 || !Parse(w[2], pressed) || (pressed != 0 && pressed != 1)) return false;
      r.pressed = pressed == 1;
      return Parse(w[3], r.position.x) && Parse(w[4], r.position.y);
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (w.size() != 3) return false;
      r.key = KeyFromName(w[2]);
      // KeyFromName also gives Unknown for a name it does not find, so this one test refuses
      // misspelled keys and the word "Unknown" itself.
      return r.key != Key::Unknown;
    case Kind::FocusLost: return w.size() == 2;
    case Kind::Joystick: return w.size() == 4 && Parse(w[2], r.position.x) && Parse(w[3], r.position.y);
  }
  return false;
}

constexpr const char* kInputForms =
    "<frame> down|move|up <source> <finger> <x> <y>, <frame> set 0|1 <x> <y>, <frame> keydown|keyup <key>, "
    "<frame> focuslost, <frame> stick <x> <y>, <frame> screen <width> <height> <pixel ratio>, dt <frames> <seconds> "
    "or end <frames> <hash>";

// The order is fixed: format, game, seed, scene, levels, frames, screen. Format and game version
// are compared as soon as they are read, so a file from another version is reported as that and
// not as a damaged later line. The stored and setting lines that may follow are left to
// ReadReplay's loop.
bool ReadStart(Parser& p, std::string_view gameVersion, const ReplayRules& rules, ReplayStart& s, std::string& error) {
  int format = 0;
  if (!p.Header("format", format, error)) return false;
  if (format != fmt::kVersion)
    return p.Fail(error, "written in replay format " + std::to_string(format) + ", this build reads format " +
                             std::to_string(fmt::kVersion));
  // The version is text, so this line cannot go through Header, which accepts only a number. It
  // must be a single word without spaces.
  if (!p.NextLine()) return p.Fail(error, "cut short in the start, before 'game'");
  if (p.words().size() != 2 || p.words()[0] != "game") return p.Expected(error, "game <version>");
  s.gameVersion = std::string(p.words()[1]);
  if (s.gameVersion != gameVersion)
    return p.Fail(error, "recorded by scrap-rumble " + s.gameVersion + ", this is " + std::string(gameVersion) +
                             ": a replay plays back only in the version that recorded it");
  if (!p.Header("seed", s.seed, error) || !p.Header("scene", s.scene, error)) return false;
  if (s.scene < 0 || s.scene > rules.lastScene)
    return p.Fail(error, "scene " + std::to_string(s.scene) + " is not in this game (its build indices are 0 to " +
                             std::to_string(rules.lastScene) + ")");
  if (!p.Header("levels", s.levelLimit, error)) return false;
  if (s.levelLimit < 0) return p.Expected(error, "levels <number from 0>");
  if (!p.Header("frames", s.frameLimit, error)) return false;
  if (s.frameLimit < -1) return p.Expected(error, "frames <number from -1>");
  if (!p.NextLine()) return p.Fail(error, "cut short in the start, before 'screen'");
  if (p.words().empty() || p.words()[0] != "screen" || !ReadScreen(p.words(), 1, s.screen))
    return p.Expected(error, "screen <width> <height> <pixel ratio>");
  return true;
}
}  // namespace

// On failure the result is nullopt and `error` holds the reason; on success `error` is left as it
// was. The checks before opening give a missing file, a folder, an oversized file and an empty one
// each a message of their own.
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string_view gameVersion, std::string& error,
                                 const ReplayRules& rules) {
  std::error_code ec;
  const std::string shown = file.string();
  if (!std::filesystem::exists(file, ec)) {
    error = shown + ": no such file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = shown + ": not a file";
    return std::nullopt;
  }
  if (std::filesystem::file_size(file, ec) > kMaxBytes) {
    error = shown + ": not a replay file (far too big for one)";
    return std::nullopt;
  }
  if (std::filesystem::file_size(file, ec) == 0) {
    error = shown + ": empty, not a replay (was the recording run stopped before it began?)";
    return std::nullopt;
  }
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    error = shown + ": cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Closes the file on each of the many early returns below. It is declared before the parser, so
  // the parser, which keeps the bare pointer, is destroyed first.
  const std::unique_ptr<std::FILE, Close> closer(in);
  Parser p(shown, in);
  if (!p.NextLine()) {
    error = p.failed() ? p.failure() : shown + ": empty, not a replay (was the recording run stopped before it began?)";
    return std::nullopt;
  }
  // The whole line is compared rather than its words, so extra spaces count as a mismatch. UTF-16
  // is recognised by its two-byte mark in either byte order, to tell the user how to save the file
  // instead of just calling it foreign.
  if (p.line() != fmt::kMagic) {
    const std::string_view l = p.line();
    const bool utf16 = l.size() >= 2 && ((l[0] == '\xFF' && l[1] == '\xFE') || (l[0] == '\xFE' && l[1] == '\xFF'));
    error = shown + ":1: not a replay file " +
            (utf16 ? std::string("(it is saved as UTF-16 text; a replay is read as UTF-8 or plain ASCII: save it so)")
                   : "(its first line is not '" + std::string(fmt::kMagic) + "')");
    return std::nullopt;
  }
  Replay r;
  if (!ReadStart(p, gameVersion, rules, r.start, error)) return std::nullopt;

  bool ended = false;
  // Also moved on by screen records, which share one frame order with the input. Zero is below the
  // lowest frame allowed, so the first record starts a new count.
  std::int64_t lastInputFrame = 0;
  std::size_t recordsThisFrame = 0;
  std::int64_t timedFrames = 0;
  auto timed = [&timedFrames] { return timedFrames; };
  auto cutShort = [&] {
    error = shown + ": cut short after frame " + std::to_string(std::max(timed(), lastInputFrame)) +
            (p.cutMidLine() ? " (its last line is cut off: the recording run did not finish)"
                            : " (no end record: the recording run did not finish)");
    return std::nullopt;
  };
  while (p.NextLine()) {
    const auto& w = p.words();
    // Blank lines are tolerated after the end record, but within the body they are an error.
    if (ended) {
      if (w.empty()) continue;
      p.Fail(error, "a line after the end record");
      return std::nullopt;
    }
    if (w.empty()) {
      p.Fail(error, "an empty line");
      return std::nullopt;
    }
    if (w[0] == "stored") {
      int value = 0;
      if (!r.frameTimes.empty() || !r.inputs.empty() || w.size() != 3 || !Parse(w[2], value)) {
        p.Expected(error, "stored <key> <whole number>, before the first frame");
        return std::nullopt;
      }
      // The game plays from these as from its own progress file: a number it would never
      // store is refused, not played into an overflow.
      int min = 0, max = 0;
      if (rules.storedRange && rules.storedRange(w[1], min, max) && (value < min || value > max)) {
        p.Fail(error, "stored " + std::string(w[1]) + " " + std::to_string(value) + " is out of the game's range (" +
                          std::to_string(min) + " to " + std::to_string(max) + ")");
        return std::nullopt;
      }
      // A key that is already present passes even at the limit, since it replaces its value and
      // does not grow the map. With a limit of 2 and keys a and b stored, a second "stored a" is
      // accepted and "stored c" is refused.
      if (r.start.stored.size() >= rules.maxStartValues && !r.start.stored.contains(w[1])) {
        p.Fail(error,
               "more than " + std::to_string(rules.maxStartValues) + " stored numbers, more than the game keeps");
        return std::nullopt;
      }
      r.start.stored[std::string(w[1])] = value;
    } else if (w[0] == "setting") {
      if (!r.frameTimes.empty() || !r.inputs.empty() || w.size() != 3 || (w[2] != "true" && w[2] != "false")) {
        p.Expected(error, "setting <key> true|false, before the first frame");
        return std::nullopt;
      }
      if (r.start.settings.size() >= rules.maxStartValues && !r.start.settings.contains(w[1])) {
        p.Fail(error, "more than " + std::to_string(rules.maxStartValues) + " settings, more than the game keeps");
        return std::nullopt;
      }
      r.start.settings[std::string(w[1])] = w[2] == "true";
    } else if (w[0] == "dt") {
      std::int64_t count = 0;
      float dt = 0.0f;
      if (w.size() != 3 || !Parse(w[1], count) || count < 1 || !Parse(w[2], dt) || dt < 0.0f) {
        p.Expected(error, "dt <frames from 1> <seconds>");
        return std::nullopt;
      }
      // Comparing with the frames still left avoids adding first, which could overflow for a huge
      // count. With 100 frames timed, the largest count accepted is kMaxFrames - 100.
      if (count > kMaxFrames - timedFrames) {
        p.Fail(error, "more than " + std::to_string(kMaxFrames) + " frames, more than any run plays");
        return std::nullopt;
      }
      if (r.frameTimes.size() == rules.maxTimedRuns) {
        p.Fail(error, "more than " + std::to_string(rules.maxTimedRuns) +
                          " 'dt' lines, more than a day of play at 60 frames a second writes");
        return std::nullopt;
      }
      timedFrames += count;
      r.frameTimes.push_back({count, dt});
    } else if (w[0] == "end") {
      std::uint64_t hash = 0;
      const char* b = w.size() == 3 ? w[2].data() : nullptr;
      // The length test comes before from_chars so that b + 16 stays within the word. Comparing
      // the end pointer then demands that all 16 characters are hex digits, and 16 of them exactly
      // fill the 64-bit hash.
      if (w.size() != 3 || !Parse(w[1], r.frames) || w[2].size() != 16 ||
          std::from_chars(b, b + 16, hash, 16).ptr != b + 16) {
        p.Expected(error, "end <frames> <16 hex digits>");
        return std::nullopt;
      }
      // The end record must match the sum of the dt lines, and no record may lie beyond it. After
      // "dt 100 0.016" and "dt 20 0.033" only "end 120" is accepted, and a record on frame 121
      // makes even that fail.
      if (r.frames != timed() || lastInputFrame > r.frames) {
        p.Fail(error, "the end record says " + std::to_string(r.frames) + " frames, but the file times " +
                          std::to_string(timed()) + " and has input up to frame " + std::to_string(lastInputFrame));
        return std::nullopt;
      }
      r.stateHash = hash;
      ended = true;
    } else {
      std::int64_t frame = 0;
      // A first word that is no known keyword has to be a frame number, so a misspelled keyword
      // also ends up here as an unknown record.
      if (!Parse(w[0], frame) || frame < 1 || w.size() < 2) {
        p.Fail(error, "unknown record '" + Excerpt(p.line()) + "': expects " + kInputForms);
        return std::nullopt;
      }
      // Equal frames are allowed, since one frame can take several records; only going back is
      // refused. That keeps the inputs and the screen changes each sorted by frame.
      if (frame < lastInputFrame) {
        p.Fail(error, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastInputFrame));
        return std::nullopt;
      }
      // Frames 5, 5, 7 give counts of 1, 2, 1. Screen changes count towards the limit together
      // with input.
      recordsThisFrame = frame == lastInputFrame ? recordsThisFrame + 1 : 1;
      if (recordsThisFrame > rules.maxRecordsPerFrame) {
        p.Fail(error, "more than " + std::to_string(rules.maxRecordsPerFrame) + " records on frame " +
                          std::to_string(frame) + ", more than a frame of play takes");
        return std::nullopt;
      }
      if (r.inputs.size() + r.screens.size() == rules.maxRecords) {
        p.Fail(error, "more than " + std::to_string(rules.maxRecords) + " input and screen records, more than " +
                          "a day of play makes");
        return std::nullopt;
      }
      std::size_t kind = 0;
      // Tested before the lookup because "screen" is not an input kind and is missing from
      // kKindWords; its records go to a list of their own.
      if (w[1] == fmt::kScreenWord) {
        ReplayScreenChange change{frame, {}};
        if (!ReadScreen(w, 2, change.screen)) {
          p.Expected(error, "<frame> screen <width> <height> <pixel ratio>");
          return std::nullopt;
        }
        r.screens.push_back(change);
      } else {
        ReplayInput input{frame, {}};
        if (!Lookup(fmt::kKindWords, w[1], kind) || !ReadInput(w, static_cast<InputRecord::Kind>(kind), input.record)) {
          p.Fail(error, "unknown or damaged record '" + Excerpt(p.line()) + "': expects " + kInputForms);
          return std::nullopt;
        }
        r.inputs.push_back(input);
      }
      lastInputFrame = frame;
    }
  }
  // NextLine returns false for a reading failure as well as for the end of the file. The failure
  // is checked first, or a read error would be reported as a recording that did not finish.
  if (p.failed()) {
    error = p.failure();
    return std::nullopt;
  }
  if (!ended) return cutShort();
  return r;
}

}  // namespace eng
