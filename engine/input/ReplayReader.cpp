/*
 * Turns the text of a recording into a Replay in one pass, stopping at the first thing wrong.
 * ReadReplay checks the path and size, loads the whole text and drops an unterminated last line;
 * Parser then hands out one line at a time, split into words. ReadStart takes the fixed header
 * lines in order, after which the first word of a line picks its record, a frame number meaning
 * input or a screen change. The timed frames and the latest input frame are tallied on the way and
 * must fit the end record, without which no Replay is returned.
 */
#include "engine/input/ReplayReader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace eng {
namespace {
namespace fmt = replay_format;

// Longer than any recording of a whole game, so a huge stray file is refused rather than read.
constexpr std::uintmax_t kMaxBytes = 512ull * 1024 * 1024;
// --frames counts in an int; over a year at 60 frames a second.
constexpr std::int64_t kMaxFrames = INT32_MAX;

// Splits on spaces alone; a tab or carriage return stays part of its word. The views point into
// the caller's text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// True only if the whole word is one number within N's range: "12x" fails because parsing stops
// before the end. `out` may be changed even then, so callers give up on the line.
template <class N>
bool Parse(std::string_view w, N& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  if constexpr (std::is_floating_point_v<N>) {
    // std::from_chars reads "inf" and "nan" as floats; neither may get into a position or a frame
    // time.
    if (ec == std::errc() && !std::isfinite(out)) return false;
  }
  return ec == std::errc() && p == end;
}

// Reads line by line, each failure naming the file and line.
class Parser {
 public:
  Parser(const std::filesystem::path& file, std::string text) : file_(file.string()), text_(std::move(text)) {}

  bool NextLine() {
    // At the end of the text line_, words_ and number_ keep the last line, so a following Fail
    // still names a real one.
    if (pos_ >= text_.size()) return false;
    const std::size_t nl = text_.find('\n', pos_);
    const std::size_t end = nl == std::string::npos ? text_.size() : nl;
    line_ = std::string_view(text_).substr(pos_, end - pos_);
    pos_ = nl == std::string::npos ? text_.size() : nl + 1;
    ++number_;
    words_ = Words(line_);
    return true;
  }
  const std::vector<std::string_view>& words() const { return words_; }
  std::string_view line() const { return line_; }
  int number() const { return number_; }

  bool Fail(std::string& error, const std::string& what) const {
    error = file_ + ":" + std::to_string(number_) + ": " + what;
    return false;
  }
  // "expects <form>, got '<line>'"
  bool Expected(std::string& error, const std::string& form) const {
    return Fail(error, "expects '" + form + "', got '" + std::string(line_) + "'");
  }
  // A header line `<key> <one number>`.
  template <class N>
  bool Header(std::string_view key, N& out, std::string& error) {
    if (!NextLine()) return Fail(error, "cut short in the start, before '" + std::string(key) + "'");
    if (words_.size() != 2 || words_[0] != key || !Parse(words_[1], out)) return Expected(error, std::string(key) + " <number>");
    return true;
  }

 private:
  std::string file_;
  std::string text_;
  std::size_t pos_ = 0;
  // This and words_ are views into text_, so a copied or moved Parser could be left pointing at
  // the old one's text; pass it by reference.
  std::string_view line_;
  std::vector<std::string_view> words_;
  int number_ = 0;
};

// The index found is cast straight to the matching enum, so a word table must keep its enum's
// order.
template <std::size_t N>
bool Lookup(const std::array<std::string_view, N>& words, std::string_view w, std::size_t& out) {
  const auto it = std::find(words.begin(), words.end(), w);
  if (it == words.end()) return false;
  out = static_cast<std::size_t>(it - words.begin());
  return true;
}

// `from` is the first word after the keyword: 1 in the header's "screen 1920 1080 2", 2 in "90
// screen 1920 1080 2". The count is checked first, which keeps the indexing in range.
bool ReadScreen(const std::vector<std::string_view>& w, std::size_t from, Screen& s) {
  return w.size() == from + 3 && Parse(w[from], s.width) && Parse(w[from + 1], s.height) &&
         Parse(w[from + 2], s.pixelRatio) && s.width > 0 && s.height > 0 && s.pixelRatio > 0.0f;
}

// One input line after its frame number: false when its words do not fit its kind.
bool ReadInput(const std::vector<std::string_view>& w, InputRecord::Kind kind, InputRecord& r) {
  using Kind = InputRecord::Kind;
  r.kind = kind;
  std::size_t index = 0;
  switch (kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      // Words 0 and 1 are the frame and the kind. "12 down finger 3 540 960" has six words and
      // gives source 2 (Finger), finger 3 and position (540, 960).
      if (w.size() != 6 || !Lookup(fmt::kSourceWords, w[2], index)) return false;
      r.source = static_cast<InputRecord::Source>(index);
      return Parse(w[3], r.finger) && Parse(w[4], r.position.x) && Parse(w[5], r.position.y);
    case Kind::SetPointer: {
      int pressed = 0;
      r.source = InputRecord::Source::Injected;
      if (w.size() != 5 || !Parse(w[2], pressed) || (pressed != 0 && pressed != 1)) return false;
      r.pressed = pressed == 1;
      return Parse(w[3], r.position.x) && Parse(w[4], r.position.y);
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (w.size() != 3) return false;
      // KeyFromName returns Key::Unknown for a name it lacks, so a misspelt key makes the line
      // damaged instead of passing as a key.
      r.key = KeyFromName(w[2]);
      return r.key != Key::Unknown;
    case Kind::FocusLost:
      return w.size() == 2;
    case Kind::Joystick:
      return w.size() == 4 && Parse(w[2], r.position.x) && Parse(w[3], r.position.y);
  }
  return false;
}

constexpr const char* kInputForms =
    "<frame> down|move|up <source> <finger> <x> <y>, <frame> set 0|1 <x> <y>, <frame> keydown|keyup <key>, "
    "<frame> focuslost, <frame> stick <x> <y>, <frame> screen <width> <height> <pixel ratio>, dt <frames> <seconds> "
    "or end <frames> <hash>";

// Expects the header lines in exactly the order ReplayWriter::WriteStart puts them. Format and
// game version come first, so a foreign file is refused for that reason and not for some later
// line.
bool ReadStart(Parser& p, std::string_view gameVersion, ReplayStart& s, std::string& error) {
  int format = 0;
  if (!p.Header("format", format, error)) return false;
  if (format != fmt::kVersion)
    return p.Fail(error, "written in replay format " + std::to_string(format) + ", this build reads format " +
                             std::to_string(fmt::kVersion));
  if (!p.NextLine()) return p.Fail(error, "cut short in the start, before 'game'");
  if (p.words().size() != 2 || p.words()[0] != "game") return p.Expected(error, "game <version>");
  s.gameVersion = std::string(p.words()[1]);
  if (s.gameVersion != gameVersion)
    return p.Fail(error, "recorded by scrap-rumble " + s.gameVersion + ", this is " + std::string(gameVersion) +
                             ": a replay plays back only in the version that recorded it");
  if (!p.Header("seed", s.seed, error) || !p.Header("scene", s.scene, error) || !p.Header("levels", s.levelLimit, error) ||
      !p.Header("frames", s.frameLimit, error))
    return false;
  if (!p.NextLine()) return p.Fail(error, "cut short in the start, before 'screen'");
  if (p.words().empty() || p.words()[0] != "screen" || !ReadScreen(p.words(), 1, s.screen))
    return p.Expected(error, "screen <width> <height> <pixel ratio>");
  return true;
}
}  // namespace

std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string_view gameVersion, std::string& error) {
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
  // With an error code, a failed file_size returns the largest uintmax_t, so that case is refused
  // here too.
  if (std::filesystem::file_size(file, ec) > kMaxBytes) {
    error = shown + ": not a replay file (far too big for one)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) {
    error = shown + ": cannot be read";
    return std::nullopt;
  }
  std::string text = ss.str();
  if (text.empty()) {
    error = shown + ": empty, not a replay (was the recording run stopped before it began?)";
    return std::nullopt;
  }
  // The writer ends every line: a last line without its end is a write cut off mid-way, to be
  // read as the file cut short, not as a damaged record.
  const std::size_t lastEnd = text.rfind('\n');
  const bool cutMidLine = text.back() != '\n' && lastEnd != std::string::npos;
  // A cut record could still parse: "stored coins 15" may be the front of "stored coins 150". Even
  // a full end line goes if its newline is missing, and the file then counts as cut short.
  if (cutMidLine) text.erase(lastEnd + 1);
  Parser p(file, std::move(text));
  p.NextLine();
  if (p.line() != fmt::kMagic) {
    error = shown + ":1: not a replay file (its first line is not '" + std::string(fmt::kMagic) + "')";
    return std::nullopt;
  }
  Replay r;
  if (!ReadStart(p, gameVersion, r.start, error)) return std::nullopt;

  bool ended = false;
  std::int64_t lastInputFrame = 0;
  std::int64_t timedFrames = 0;
  auto timed = [&timedFrames] { return timedFrames; };
  // Takes the larger count because dt lines can trail the input: with 60 frames timed and input at
  // frame 90, it reports frame 90.
  auto cutShort = [&] {
    error = shown + ": cut short after frame " + std::to_string(std::max(timed(), lastInputFrame)) +
            (cutMidLine ? " (its last line is cut off: the recording run did not finish)"
                        : " (no end record: the recording run did not finish)");
    return std::nullopt;
  };
  while (p.NextLine()) {
    const auto& w = p.words();
    if (ended) {
      if (w.empty()) continue;
      p.Fail(error, "a line after the end record");
      return std::nullopt;
    }
    if (w.empty()) {
      p.Fail(error, "an empty line");
      return std::nullopt;
    }
    // Start values are refused once a dt or input line has been read; a repeated key keeps its
    // last value.
    if (w[0] == "stored") {
      int value = 0;
      if (!r.frameTimes.empty() || !r.inputs.empty() || w.size() != 3 || !Parse(w[2], value)) {
        p.Expected(error, "stored <key> <whole number>, before the first frame");
        return std::nullopt;
      }
      r.start.stored[std::string(w[1])] = value;
    } else if (w[0] == "setting") {
      if (!r.frameTimes.empty() || !r.inputs.empty() || w.size() != 3 || (w[2] != "true" && w[2] != "false")) {
        p.Expected(error, "setting <key> true|false, before the first frame");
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
      // Compared by subtraction, so a huge count cannot overflow the sum: with 2147483000 frames
      // timed, 647 more are accepted and 648 refused.
      if (count > kMaxFrames - timedFrames) {
        p.Fail(error, "more than " + std::to_string(kMaxFrames) + " frames, more than any run plays");
        return std::nullopt;
      }
      timedFrames += count;
      r.frameTimes.push_back({count, dt});
    } else if (w[0] == "end") {
      std::uint64_t hash = 0;
      const char* b = w.size() == 3 ? w[2].data() : nullptr;
      // Sixteen hex digits fill 64 bits exactly, so the value cannot overflow; stopping before b +
      // 16 means a character that is not hex. b is null only when the word count is wrong, which
      // ends the test earlier.
      if (w.size() != 3 || !Parse(w[1], r.frames) || w[2].size() != 16 ||
          std::from_chars(b, b + 16, hash, 16).ptr != b + 16) {
        p.Expected(error, "end <frames> <16 hex digits>");
        return std::nullopt;
      }
      // Input may run ahead of the dt lines while reading, so only here can its last frame be held
      // against the total.
      if (r.frames != timed() || lastInputFrame > r.frames) {
        p.Fail(error, "the end record says " + std::to_string(r.frames) + " frames, but the file times " +
                          std::to_string(timed()) + " and has input up to frame " + std::to_string(lastInputFrame));
        return std::nullopt;
      }
      r.stateHash = hash;
      ended = true;
    } else {
      std::int64_t frame = 0;
      if (!Parse(w[0], frame) || frame < 1 || w.size() < 2) {
        p.Fail(error, "unknown record '" + std::string(p.line()) + "': expects " + kInputForms);
        return std::nullopt;
      }
      // Equal frames pass: one frame can apply several records, kept in file order.
      if (frame < lastInputFrame) {
        p.Fail(error, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastInputFrame));
        return std::nullopt;
      }
      std::size_t kind = 0;
      // "screen" is not among kKindWords, so it has to be tested before the lookup. It goes to its
      // own list but shares the frame order check.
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
          p.Fail(error, "unknown or damaged record '" + std::string(p.line()) + "': expects " + kInputForms);
          return std::nullopt;
        }
        r.inputs.push_back(input);
      }
      lastInputFrame = frame;
    }
  }
  if (!ended) return cutShort();
  return r;
}

}  // namespace eng
