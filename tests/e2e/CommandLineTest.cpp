/*
 * Three tests loop over app::Flags() and pass word lists straight to app::ParseOptions, without
 * starting the game. Line() builds a valid command line for a flag, with the value GoodValue()
 * takes from the flag's own limit, a fixed word or kTextCases, and the tests compare the returned
 * error text and options with the flag's entry. A flag added to the table is therefore covered at
 * once, but one with Takes::Text also needs a row in kTextCases, and one that a replay refuses or
 * overrides must join the sets written out in the last test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/e2e/RunGame.h"

// The table of flags, walked: each flag is shown in --help and the README, takes its values
// and refuses bad ones by name, and meets --replay as the table says.
namespace {
using app::Flag;
using app::Takes;
using app::WithReplay;

app::ParseResult Parse(const std::vector<std::string>& args) { return app::ParseOptions(args); }

// Something was taken from the line, beyond the flag's name.
bool ChangesOptions(const app::Options& parsed) {
  app::Options o = parsed;
  // The parser lists the flag's name in `given`, so without clearing it the comparison would
  // differ even if the value had been dropped.
  o.given.clear();
  return !(o == app::Options{});
}

bool StartsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& end) {
  // The size check must come first: for a shorter `s` the subtraction would wrap around and
  // compare() would throw.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The flags of a form of their own: values each takes and values each refuses.
struct TextCases {
  std::string_view flag;
  std::vector<std::string> good, bad;
};
// The first good value of a row also goes into Line(), so it must differ from the default or
// ChangesOptions() fails. Bad values sit just past the limits where there are some: 64 and 16384
// are taken as window sides, 63 and 16385 are not.
const TextCases kTextCases[] = {
    {"--window", {"64x64", "540x960", "16384x100"}, {"12", "63x100", "100x16385", "100x", "x100", "100*200", ""}},
    {"--tap", {"0:0,0", "60:270,480"}, {"1:2", "1,2:3", "a:1,2", "1:16385,2", "1:-1,2", "1:2,3,", ""}},
    {"--key", {"5:Escape", "0:Back"}, {"5", "5:Nope", "x:Escape", ":Escape", ""}},
};

const TextCases* CasesOf(const Flag& flag) {
  for (const TextCases& c : kTextCases)
    if (c.flag == flag.name) return &c;
  return nullptr;
}

// A value the flag takes, as the words that follow it.
std::vector<std::string> GoodValue(const Flag& flag) {
  switch (flag.takes) {
    // ChangesOptions() needs this number to differ from the option's default.
    case Takes::Number: return {std::to_string(flag.max)};
    case Takes::Name: return {"somewhere"};
    case Takes::Text:
      return CasesOf(flag) ? std::vector<std::string>{CasesOf(flag)->good.front()} : std::vector<std::string>{};
    case Takes::Nothing:
    // Line() is then the bare flag, which means a Paths flag must also parse, and change the
    // options, with no path after it.
    case Takes::Paths: break;
  }
  return {};
}

std::vector<std::string> Line(const Flag& flag) {
  std::vector<std::string> line = {std::string(flag.name)};
  for (const std::string& v : GoodValue(flag)) line.push_back(v);
  return line;
}

TEST(CommandLine, EveryFlagIsInTheHelpWithWhatItTakesAndInTheReadmeAndNoOtherIs) {
  const std::string usage = app::Usage();
  std::set<std::string> inTable;
  for (const Flag& flag : app::Flags()) {
    inTable.insert(std::string(flag.name));
    const std::string shown = std::string(flag.name) + (flag.value.empty() ? "" : " " + std::string(flag.value));
    // The line break, the indent and the two closing spaces pin the whole entry, so a flag whose
    // name merely begins a longer one is not taken as shown.
    EXPECT_NE(usage.find("\n  " + shown + "  "), std::string::npos) << shown << "\n" << usage;
    EXPECT_EQ(flag.value.empty(), flag.takes == Takes::Nothing) << flag.name;
  }
  std::set<std::string> inHelp, inReadme;
  std::istringstream help(usage);
  for (std::string line; std::getline(help, line);)
    if (StartsWith(line, "  --")) inHelp.insert(line.substr(2, line.find(' ', 2) - 2));
  EXPECT_EQ(inHelp, inTable);
  std::istringstream readme(e2e::ReadFile(std::filesystem::path(SR_SOURCE_DIR) / "README.md"));
  for (std::string line; std::getline(readme, line);)
    if (StartsWith(line, "| `--")) inReadme.insert(line.substr(3, line.find_first_of(" `", 3) - 3));
  EXPECT_EQ(inReadme, inTable) << "README.md's command-line table";
}

TEST(CommandLine, EveryFlagTakesItsValuesAndRefusesABadOneByName) {
  for (const Flag& flag : app::Flags()) {
    SCOPED_TRACE(flag.name);
    const std::string name(flag.name);
    const app::ParseResult good = Parse(Line(flag));
    EXPECT_EQ(good.error, "");
    EXPECT_TRUE(ChangesOptions(good.options));
    EXPECT_EQ(good.options.given, std::vector<std::string_view>{flag.name});

    std::vector<std::string> bad;
    switch (flag.takes) {
      // This moves on to the next flag, skipping the bad and missing value checks below, which
      // make no sense for a flag that takes no value.
      case Takes::Nothing: continue;
      case Takes::Paths: {
        // The list of paths must stop at the next flag, so --headless is set and does not become a
        // third path.
        const app::ParseResult paths = Parse({name, "a.json", "b.json", "--headless"});
        EXPECT_EQ(paths.error, "");
        EXPECT_EQ(paths.options.*flag.paths, (std::vector<std::string>{"a.json", "b.json"}));
        EXPECT_TRUE(paths.options.headless);
        continue;
      }
      case Takes::Number:
        EXPECT_EQ(Parse({name, std::to_string(flag.min)}).error, "");
        // One step outside each end of the range. The maximum is widened before the 1 is added,
        // since the largest value of a signed type would overflow.
        bad = {std::to_string(flag.min - 1),
               std::to_string(static_cast<unsigned long long>(flag.max) + 1),
               "x",
               "1.5",
               "2 ",
               ""};
        break;
      case Takes::Name:
        EXPECT_EQ(good.options.*flag.text, "somewhere");
        bad = {""};
        break;
      case Takes::Text: {
        const TextCases* cases = CasesOf(flag);
        ASSERT_NE(cases, nullptr) << "a flag of a form of its own needs its cases in kTextCases";
        for (const std::string& v : cases->good) EXPECT_EQ(Parse({name, v}).error, "") << v;
        bad = cases->bad;
        break;
      }
    }
    for (const std::string& v : bad) {
      const std::string error = Parse({name, v}).error;
      EXPECT_TRUE(StartsWith(error, name + " expects " + app::Expected(flag) + ", got ")) << v << ": " << error;
      // Only a Name flag describes an empty value in words; for the others the message ends in a
      // pair of empty quotes.
      EXPECT_TRUE(EndsWith(error, v.empty() && flag.takes == Takes::Name ? "an empty value" : "'" + v + "'"))
          << v << ": " << error;
    }
    // The value is missing both at the end of the line and when another flag follows, which must
    // not be swallowed as the value.
    for (const std::vector<std::string>& missing : {std::vector<std::string>{name}, {name, "--headless"}})
      EXPECT_EQ(Parse(missing).error, name + " needs a value");
  }
  for (const char* unknown : {"--bogus", "-x", "--Headless", "headless", "--headless=1"})
    EXPECT_EQ(Parse({unknown}).error, "unknown option '" + std::string(unknown) + "'");
}

TEST(CommandLine, EveryFlagMeetsAReplayAsTheTableSays) {
  for (const Flag& flag : app::Flags()) {
    // The lines built below add --replay themselves, so this flag would stand there twice.
    if (flag.name == "--replay") continue;
    SCOPED_TRACE(flag.name);
    // Before and after the replay's own flag: the whole line is read before it is judged.
    std::vector<std::string> before = Line(flag), after = {"--replay", "run.replay"};
    before.insert(before.end(), after.begin(), after.end());
    // `before` already ends in the two replay words, so they are left off here. For --mute the
    // lines are "--mute --replay run.replay" and "--replay run.replay --mute".
    after.insert(after.end(), before.begin(), before.end() - 2);
    for (const std::vector<std::string>& args : {before, after}) {
      const app::ParseResult r = Parse(args);
      const std::string said = app::WhatTheReplayOverrides(r.options);
      switch (flag.replay) {
        case WithReplay::Refused:
          EXPECT_NE(r.error.find(std::string(flag.name)), std::string::npos) << r.error;
          EXPECT_NE(r.error.find("--replay"), std::string::npos) << r.error;
          break;
        case WithReplay::Plays:
          EXPECT_EQ(r.error, "");
          EXPECT_EQ(said, "");
          break;
        case WithReplay::Overridden:
        case WithReplay::Ignored:
          EXPECT_EQ(r.error, "");
          EXPECT_NE(said.find((flag.replay == WithReplay::Overridden ? "overrides " : "ignores ") +
                              std::string(flag.name) + " " + std::string(flag.replayNote)),
                    std::string::npos)
              << said;
          break;
      }
    }
    EXPECT_EQ(app::WhatTheReplayOverrides(Parse(Line(flag)).options), "") << "without a replay, nothing to say";
  }
  // What a recording sets, or a replay could end on another state than the one it recorded.
  std::set<std::string_view> refused, givesWay;
  for (const Flag& flag : app::Flags()) {
    if (flag.replay == WithReplay::Refused) refused.insert(flag.name);
    if (flag.replay == WithReplay::Overridden || flag.replay == WithReplay::Ignored) givesWay.insert(flag.name);
  }
  // Written out by hand because the loop above takes its expectations from the table itself: a
  // flag moved to the wrong group there would still pass it, and only these sets would notice.
  EXPECT_EQ(refused, (std::set<std::string_view>{"--frames", "--levels", "--seed", "--scene", "--record",
                                                 "--reset-progress", "--autoplay", "--tap", "--key"}));
  EXPECT_EQ(givesWay, (std::set<std::string_view>{"--window", "--mute", "--data-dir"}));
  // A replay recorded again is told before any flag the recording sets, wherever it stands.
  EXPECT_EQ(Parse({"--seed", "1", "--record", "a", "--scene", "2", "--replay", "b", "--tap", "1:2,3"}).error,
            "--record and --replay together: a replay is played, not recorded again");
}
}  // namespace
