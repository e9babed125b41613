/*
 * Exercises a store of named integers saved as progress.json, mostly by writing through one store
 * and reading through another opened on the same folder. A file found at start is either read,
 * moved aside under a .corrupt name when its content is unusable, or left untouched when it cannot
 * be read, and then saves do not replace it. Further tests follow a save through links, leftover
 * temporaries, rival writers and failed writes. The last ones check how the data directory is
 * chosen from a flag, XDG_DATA_HOME or HOME.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ProgressStore.h"
#include "tests/engine/data/TempAssets.h"

using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

// Holds the log and the folder but no store: a store reads its file when constructed, so a test
// must be able to prepare the file first.
class ProgressStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger.SetEcho(false);
    dir = FreshDir("data");
  }
  fs::path File() const { return dir / "progress.json"; }
  // What a fresh launch would read.
  ProgressStore Reopen() const { return ProgressStore(logger, dir); }

  // Mutable lets the const Reopen hand it on as a non-const logger.
  mutable Logger logger;  // the stores' log, as an engine's would be

  fs::path dir;
};

TEST_F(ProgressStoreTest, ValuesSurviveARelaunchAndMissingKeysReadZero) {
  {
    // Lives in an inner scope so that it is gone before Reopen; the second store can know the
    // values only from disk.
    ProgressStore store(logger, dir);
    EXPECT_FALSE(store.HasKey("GLOBAL_LEVEL"));
    // GetInt answers 0 for a key that was never set, so HasKey is needed to see that it is
    // missing.
    EXPECT_EQ(store.GetInt("GLOBAL_LEVEL"), 0);
    store.SetInt("GLOBAL_LEVEL", 16);
    store.SetInt("CURRENT_LEVEL", -2);
    // Replaces the 16 set above; the file must end up with 17 and no trace of the earlier value.
    store.SetInt("GLOBAL_LEVEL", 17);
  }
  ProgressStore again = Reopen();
  EXPECT_TRUE(again.HasKey("GLOBAL_LEVEL"));
  EXPECT_EQ(again.GetInt("GLOBAL_LEVEL"), 17);
  EXPECT_EQ(again.GetInt("CURRENT_LEVEL"), -2);
  EXPECT_FALSE(again.HasKey("OTHER"));
  EXPECT_EQ(again.GetInt("OTHER"), 0);
  // Compared as parsed JSON, so spacing and key order are free, but an extra or missing key fails.
  EXPECT_EQ(Json::parse(ReadFile(File())), Json::parse(R"({"CURRENT_LEVEL": -2, "GLOBAL_LEVEL": 17})"));
}

TEST_F(ProgressStoreTest, AStoreWithoutADirectoryKeepsValuesInMemory) {
  // Without a folder there is no path to save to, and file() is empty. The value lasts as long as
  // the store does.
  ProgressStore store(logger);
  store.SetInt("A", 3);
  EXPECT_EQ(store.GetInt("A"), 3);
  EXPECT_FALSE(store.file());
}

class CorruptProgressTest : public ProgressStoreTest, public ::testing::WithParamInterface<const char*> {};

// Loading does the whole recovery: the constructor logs one error, moves the bytes to a new name
// and starts with no values. The capture is opened before the store for that reason.
TEST_P(CorruptProgressTest, IsReportedKeptAsideAndReadAsEmpty) {
  WriteFile(File(), GetParam());
  LogCapture log(logger);
  ProgressStore store(logger, dir);
  EXPECT_TRUE(store.values().empty());
  EXPECT_FALSE(store.HasKey("A"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find("kept as progress.json.corrupt"), std::string::npos) << log.lines()[0].text;
  // The copy must match byte for byte, so that whatever is left in it can still be recovered by
  // hand.
  EXPECT_EQ(ReadFile(dir / "progress.json.corrupt"), GetParam());
  // The file was moved, not copied. Its name is free, and the save below creates a new file there.
  EXPECT_FALSE(fs::exists(File()));
  store.SetInt("A", 1);  // a fresh start works
  EXPECT_EQ(Reopen().GetInt("A"), 1);
}

// Damage covers bad syntax and also valid JSON of the wrong shape: a list at the top, or a value
// that is a string, a fraction or an object. -3000000000 lies below the smallest 32-bit integer,
// -2147483648, and condemns the file, while a number too large is clamped in the next test.
INSTANTIATE_TEST_SUITE_P(Files, CorruptProgressTest,
                         ::testing::Values("", "{\"A\": 1", "not json at all", "[1, 2]", "{\"A\": \"one\"}",
                                           "{\"A\": 1.5}", "{\"A\": -3000000000}", "{\"A\": {\"B\": 1}}"));

// A count past 32 bits is no damage to the rest of the file: it reads as the largest int.
TEST_F(ProgressStoreTest, AWholeNumberPastTheLargestIntReadsAsTheLargestAndKeepsTheFile) {
  // The first is 2147483647 + 1, the smallest number that must be clamped. The last is 2^64 - 1,
  // which would turn into -1 if it passed through a signed 64-bit integer; the message must still
  // quote its digits as written.
  for (const char* big : {"2147483648", "3000000000", "18446744073709551615"}) {
    WriteFile(File(), std::string("{\"A\": ") + big + ", \"B\": 4}");
    LogCapture log(logger);
    const ProgressStore store(logger, dir);
    EXPECT_EQ(store.GetInt("A"), 2147483647) << big;
    // The neighbouring key is read normally, which shows that clamping one value does not discard
    // the others.
    EXPECT_EQ(store.GetInt("B"), 4);
    EXPECT_TRUE(
        log.ContainsSubstring(std::string("/A: ") + big + " is past the largest 32-bit integer: read as 2147483647"));
    EXPECT_FALSE(fs::exists(dir / "progress.json.corrupt"));
  }
}

TEST_F(ProgressStoreTest, EachCorruptFileIsKeptBesideTheEarlierOnes) {
  // The first copy takes the plain name, and later ones add .1, .2 and so on, picked so that no
  // existing copy is overwritten.
  const std::vector<std::string> names = {"progress.json.corrupt", "progress.json.corrupt.1",
                                          "progress.json.corrupt.2"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Different bytes in each round, so that the final loop can tell if a later copy replaced an
    // earlier one.
    const std::string bytes = "damaged " + std::to_string(i);
    WriteFile(File(), bytes);
    LogCapture log(logger);
    ProgressStore store(logger, dir);
    ASSERT_EQ(log.lines().size(), 1u);
    // The comma ends the name. Without it "progress.json.corrupt" would also match a message about
    // "progress.json.corrupt.1".
    EXPECT_NE(log.lines()[0].text.find("kept as " + names[i] + ","), std::string::npos) << log.lines()[0].text;
    // Saves a good file after the recovery; the next round damages the file again in its place.
    store.SetInt("A", 1);
  }
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ReadFile(dir / names[i]), "damaged " + std::to_string(i));
}

// What is at a path, to tell whether anything changed it.
std::string Snapshot(const fs::path& p) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link that loops or leads nowhere can still be
  // described. The error_code form avoids an exception when the path is missing, which falls
  // through to "nothing".
  const fs::file_status s = fs::symlink_status(p, ec);
  if (fs::is_symlink(s)) return "link to " + fs::read_symlink(p).string();
  if (fs::is_directory(s)) {
    std::string out = "folder:";
    // Lists names and not contents, enough to notice an entry added or removed.
    for (const auto& e : fs::directory_iterator(p)) out += " " + e.path().filename().string();
    return out;
  }
  // Contents are read for regular files alone; opening a named pipe to read would wait for a
  // writer.
  if (fs::is_regular_file(s)) return "file: " + ReadFile(p);
  return "nothing";
}

// `make` puts something at the progress path that is there but cannot be read as a file.
struct UnreadableCase {
  const char* name;
  void (*make)(const fs::path& file);
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableProgressTest : public ProgressStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableProgressTest, IsLeftAloneAndNeverWrittenOver) {
  GetParam().make(File());
  std::error_code ec;
  // Root can read a file with no permission bits, so the permission case would prove nothing there
  // and is skipped. The folder, the two links and the pipe are not regular files, so they run for
  // any user.
  if (fs::is_regular_file(File(), ec) && ::access(File().c_str(), R_OK) == 0)
    GTEST_SKIP() << "this user reads files whatever their permissions";
  // Taken before the store exists, so that the comparison at the end covers loading as well as the
  // attempted saves.
  const std::string before = Snapshot(File());
  LogCapture log(logger);
  ProgressStore store(logger, dir);
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  // rfind with position 0 can match only at the very start, so a result of 0 means "starts with".
  EXPECT_EQ(log.lines()[0].text.rfind(File().string() + ": cannot read: ", 0), 0u) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find("left as it is"), std::string::npos) << log.lines()[0].text;

  // Tries a single set, a batch, a delete and another set. Not one may touch the file, because
  // progress that is merely out of reach now may be readable at the next start.
  store.SetInt("GLOBAL_LEVEL", 1);
  store.SetInts({{"GLOBAL_LEVEL", 2}, {"CURRENT_LEVEL", 2}});
  store.DeleteAll();
  store.SetInt("GLOBAL_LEVEL", 3);
  EXPECT_FALSE(store.lastWriteOk());
  // Memory still follows the calls: after the delete, the last set leaves 3.
  EXPECT_EQ(store.GetInt("GLOBAL_LEVEL"), 3);
  // One line comes from loading and one from the first refused save; the other three changes add
  // none.
  ASSERT_EQ(log.lines().size(), 2u);  // said once, not at every change
  EXPECT_EQ(log.lines()[1].text.rfind("progress not saved: " + File().string() + ": cannot read: ", 0), 0u)
      << log.lines()[1].text;

  EXPECT_EQ(Snapshot(File()), before);
  // A name begins with "progress.json" exactly when it is the original path, so neither a .corrupt
  // copy nor a temporary may lie beside it. The loop does not descend, so the file inside the
  // folder case is not looked at.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().rfind("progress.json", 0) == 0, e.path() == File()) << e.path();
}

// In the first case, writing a file below progress.json makes progress.json itself a folder. The
// link to itself uses the bare file name, which resolves in the link's own folder.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableProgressTest,
    ::testing::Values(UnreadableCase{"AFolder", [](const fs::path& f) { WriteFile(f / "inside", "{}"); }},
                      UnreadableCase{"ALinkToItself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
                      UnreadableCase{
                          "ALinkToAFileOnADriveNotThere",
                          [](const fs::path& f) { fs::create_symlink("/nonexistent-drive/progress.json", f); }},
                      UnreadableCase{"ANamedPipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
                      UnreadableCase{"NoPermissionToRead",
                                     [](const fs::path& f) {
                                       // The content is good progress, so moving it aside as
                                       // damaged would lose a real level 12 over a permission
                                       // problem.
                                       WriteFile(f, R"({"GLOBAL_LEVEL": 12})");
                                       fs::permissions(f, fs::perms::none);
                                     }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressStoreTest, AFileTooBigForProgressIsKeptAsideUnreadAndTheGameStartsAfresh) {
  std::string huge = R"({"GLOBAL_LEVEL": 7})";
  // One byte over the limit is the smallest size that must be refused. JSON allows trailing
  // spaces, so a store without the size check would load level 7.
  huge.resize(ProgressStore::kMaxFileBytes + 1, ' ');  // valid JSON: only its size is wrong
  WriteFile(File(), huge);
  LogCapture log(logger);
  ProgressStore store(logger, dir);
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find(std::to_string(huge.size()) + " bytes"), std::string::npos) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find("kept as progress.json.corrupt,"), std::string::npos) << log.lines()[0].text;
  // Although refused for its size, the file is kept whole and not cut to the limit.
  EXPECT_EQ(ReadFile(dir / "progress.json.corrupt"), huge);
  store.SetInt("GLOBAL_LEVEL", 1);
  EXPECT_EQ(Reopen().GetInt("GLOBAL_LEVEL"), 1);
}

TEST_F(ProgressStoreTest, AValueTheCallerRejectsIsReportedAndKeptBesideEarlierCopies) {
  // Both values are valid integers, so the store loads them without complaint; only the caller
  // knows that a level of -5 makes no sense.
  const std::string stored = R"({"CURRENT_LEVEL": 3, "GLOBAL_LEVEL": -5})";
  WriteFile(File(), stored);
  WriteFile(dir / "progress.json.corrupt", "an earlier copy");
  ProgressStore store(logger, dir);
  // Opened after the store, so the single line counted below is the one from SetAsideAsDamaged.
  LogCapture log(logger);
  store.SetAsideAsDamaged("GLOBAL_LEVEL", "a level of 1 or more");
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  // The message joins the path, the key as a JSON pointer, the caller's own words after "expects"
  // and the stored value. The plain .corrupt name is taken, so the copy gets .1.
  EXPECT_EQ(log.lines()[0].text, File().string() +
                                     ": /GLOBAL_LEVEL: expects a level of 1 or more, got the number -5; kept as "
                                     "progress.json.corrupt.1, starting with empty progress");
  EXPECT_EQ(ReadFile(dir / "progress.json.corrupt"), "an earlier copy");
  EXPECT_EQ(ReadFile(dir / "progress.json.corrupt.1"), stored);
  store.SetInt("GLOBAL_LEVEL", 1);
  // Compares the whole map: CURRENT_LEVEL was acceptable but is set aside with the rest, and must
  // not return with the next save.
  EXPECT_EQ(Reopen().values(), (std::map<std::string, int, std::less<>>{{"GLOBAL_LEVEL", 1}}));
}

struct LinkCase {
  const char* name;
  // Makes <dir>/progress.json lead to `target`, which may not exist yet.
  void (*link)(const fs::path& file, const fs::path& target);
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkedProgressTest : public ProgressStoreTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedProgressTest, WritesGoThroughTheLinkToItsTargetAndTheLinkStays) {
  // The target sits in a second folder, so a temporary or copy made on the wrong side of the link
  // can be noticed.
  const fs::path elsewhere = FreshDir("synced");
  const fs::path target = elsewhere / "scrap-progress.json";
  // The one case without a target file starts from 0 and ends at 0 + 1 = 1; the others start from
  // 4 and end at 5.
  if (std::string(GetParam().name) != "ToAFileNotMadeYet") WriteFile(target, R"({"GLOBAL_LEVEL": 4})");
  GetParam().link(File(), target);
  const std::string link = Snapshot(File());
  {
    LogCapture log(logger);
    ProgressStore store(logger, dir);
    // A link to a missing file in an existing folder counts as no progress yet and logs nothing.
    // The unreadable case above differs in that the folder it leads to is missing too.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    store.SetInt("GLOBAL_LEVEL", store.GetInt("GLOBAL_LEVEL") + 1);
    EXPECT_TRUE(store.lastWriteOk());
  }
  // Renaming a new file onto progress.json would replace the link itself, so the save has to
  // replace the target instead.
  EXPECT_EQ(Snapshot(File()), link);
  const int expected = std::string(GetParam().name) == "ToAFileNotMadeYet" ? 1 : 5;
  EXPECT_EQ(Json::parse(ReadFile(target)), (Json{{"GLOBAL_LEVEL", expected}}));
  EXPECT_EQ(Reopen().GetInt("GLOBAL_LEVEL"), expected);
  // Also shows that the save left no temporary in the target's folder.
  for (const auto& e : fs::directory_iterator(elsewhere)) EXPECT_EQ(e.path(), target) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedProgressTest,
    ::testing::Values(LinkCase{"Absolute", [](const fs::path& f, const fs::path& t) { fs::create_symlink(t, f); }},
                      LinkCase{"Relative",
                               [](const fs::path& f, const fs::path& t) {
                                 // A relative link resolves from the folder that holds it, so this
                                 // climbs out of the data folder and into its sibling.
                                 fs::create_symlink(fs::path("..") / t.parent_path().filename() / t.filename(), f);
                               }},
                      LinkCase{"ThroughASecondLink",
                               [](const fs::path& f, const fs::path& t) {
                                 // Two hops: progress.json leads to progress.json.real, which
                                 // leads to the target. Stopping after the first hop would replace
                                 // the middle link.
                                 fs::create_symlink(t, f.string() + ".real");
                                 fs::create_symlink(f.filename().string() + ".real", f);
                               }},
                      LinkCase{"ToAFileNotMadeYet",
                               [](const fs::path& f, const fs::path& t) { fs::create_symlink(t, f); }}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressStoreTest, ADamagedFileBehindALinkIsKeptBesideItsTargetAndTheLinkStays) {
  const fs::path elsewhere = FreshDir("synced");
  const fs::path target = elsewhere / "scrap-progress.json";
  WriteFile(target, "{ damaged");
  fs::create_symlink(target, File());
  LogCapture log(logger);
  ProgressStore store(logger, dir);
  ASSERT_EQ(log.lines().size(), 1u);
  // The copy is not in the data folder here, so the message gives its full path and not just its
  // name.
  EXPECT_NE(log.lines()[0].text.find("kept as " + target.string() + ".corrupt,"), std::string::npos)
      << log.lines()[0].text;
  EXPECT_EQ(ReadFile(target.string() + ".corrupt"), "{ damaged");
  store.SetInt("A", 2);
  // Checked after a save, since both moving the damaged file and writing a new one could have
  // destroyed the link.
  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_EQ(Reopen().GetInt("A"), 2);
  EXPECT_EQ(Json::parse(ReadFile(target)), (Json{{"A", 2}}));
}

// A pid no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers inherited from the test program, which would
  // otherwise run or be flushed a second time in the child.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Returned after waitpid on purpose: until a child is reaped its pid stays taken and can still
  // look like a live process.
  return child;
}

TEST_F(ProgressStoreTest, AtStartTemporariesOfSavesWhoseProcessIsGoneAreClearedAndLiveOnesKept) {
  WriteFile(File(), R"({"A": 1})");
  // Old enough that no save can still be running, whatever its pid suggests.
  const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  // The pid in a temporary's name decides first: gone means cleared, alive and fresh means kept.
  // Age overrides a live pid, since pids are reused. This process's own pid is cleared too,
  // because a store that is just starting has no save under way.
  const struct {
    const char* what;
    pid_t writer;
    bool old;
    bool cleared;
  } cases[] = {
      {"a killed save", EndedProcess(), false, true},
      {"another copy of the game saving now", ::getppid(), false, false},
      {"a pid reused long after its save was killed", ::getppid(), true, true},
      {"an earlier process that had this one's pid", ::getpid(), false, true},
  };
  std::vector<fs::path> temps;
  for (const auto& c : cases) {
    // Gives names such as progress.json.tmp.<pid>.a0bcde. The index inside the ending keeps apart
    // the two cases that share the parent's pid.
    temps.push_back(dir /
                    ("progress.json.tmp." + std::to_string(c.writer) + ".a" + std::to_string(temps.size()) + "bcde"));
    // A cut-off save with a different value: had it been taken for progress, A would not read 1.
    WriteFile(temps.back(), "{\"A\": 2");
    if (c.old) fs::last_write_time(temps.back(), twoHoursAgo);
  }
  ProgressStore store(logger, dir);  // no save: starting is enough
  EXPECT_EQ(store.GetInt("A"), 1);
  for (std::size_t i = 0; i < temps.size(); ++i) EXPECT_EQ(fs::exists(temps[i]), !cases[i].cleared) << cases[i].what;
}

TEST_F(ProgressStoreTest, AStaleTemporaryFileFromAnInterruptedWriteIsIgnored) {
  ProgressStore(logger, dir).SetInt("A", 1);
  WriteFile(dir / "progress.json.tmp", "{\"A\": 2");  // a write cut off before its rename
  ProgressStore store = Reopen();
  EXPECT_EQ(store.GetInt("A"), 1);
  store.SetInt("B", 5);
  EXPECT_EQ(Reopen().GetInt("A"), 1);
  EXPECT_EQ(Reopen().GetInt("B"), 5);
  // This leftover has neither a pid nor a random ending in its name, and is cleared although it
  // was written a moment ago.
  EXPECT_FALSE(fs::exists(dir / "progress.json.tmp"));
}

TEST_F(ProgressStoreTest, OnlyTemporaryFilesNoWriteCanStillBeUsingAreCleared) {
  // Opened before the leftovers are written, so it is the save that clears the old one here, not
  // the start.
  ProgressStore store(logger, dir);
  WriteFile(dir / "progress.json.tmp.Ab12Cd", "{\"A\": 2");  // left by a crash long ago
  fs::last_write_time(dir / "progress.json.tmp.Ab12Cd", fs::file_time_type::clock::now() - std::chrono::hours(2));
  // With no pid in the name, age is all there is to go by: the two-hour-old file goes, and this
  // fresh one must stay, or a running save would lose its file.
  WriteFile(dir / "progress.json.tmp.Ef34Gh", "{\"A\"");  // another copy of the game, writing now
  store.SetInt("A", 1);
  EXPECT_FALSE(fs::exists(dir / "progress.json.tmp.Ab12Cd"));
  EXPECT_TRUE(fs::exists(dir / "progress.json.tmp.Ef34Gh"));
  EXPECT_EQ(Reopen().GetInt("A"), 1);
}

TEST_F(ProgressStoreTest, TwoCopiesOfTheGameSavingAtOnceNeverMixTheirFiles) {
  const fs::path file = dir / "shared.json";
  // Each text is 262144 bytes of a single letter, so a cut or mixed file equals neither and shows
  // up in the comparison.
  const std::string a(1 << 18, 'a'), b(1 << 18, 'b');
  std::atomic<bool> stop = false;
  // Filled by the reader thread alone and looked at after its join, so it needs no lock.
  std::vector<std::string> seen;
  std::thread reader([&] {
    while (!stop) {
      const std::string now = ReadFile(file);
      // An empty read is passed over because the file does not exist until the first write lands.
      if (!now.empty() && now != a && now != b) seen.push_back(now.substr(0, 16) + "... " + std::to_string(now.size()));
    }
  });
  auto writer = [&](const std::string& bytes, std::string& error) {
    // WriteFileAtomically returns an empty string on success; the loop stops at the first error so
    // that it is not overwritten.
    for (int i = 0; i < 40 && error.empty(); ++i) error = WriteFileAtomically(file, bytes);
  };
  std::string errorA, errorB;
  // std::thread copies its arguments, so std::ref is needed for the errors to reach the strings
  // checked below. Each writer has its own.
  std::thread first(writer, std::cref(a), std::ref(errorA)), second(writer, std::cref(b), std::ref(errorB));
  // Both writers finish before the reader is told to stop, so it watches for as long as writes are
  // going on.
  first.join();
  second.join();
  stop = true;
  reader.join();
  EXPECT_EQ(errorA, "");
  EXPECT_EQ(errorB, "");
  // The streamed text is evaluated only if the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(seen.empty()) << seen.size() << " mixed or partial files, the first: " << seen.front();
  const std::string last = ReadFile(file);
  EXPECT_TRUE(last == a || last == b);
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), file) << "left behind";
}

TEST_F(ProgressStoreTest, AWriteThatCannotReplaceTheFileLeavesNoTemporaryBehind) {
  ProgressStore store(logger, dir);
  // Made after the store has loaded, otherwise loading would already report an unreadable folder.
  // A file cannot be renamed over a folder, so the save fails at its last step, with its temporary
  // already written.
  fs::create_directories(File() / "in-the-way");
  LogCapture log(logger);
  store.SetInt("A", 1);
  EXPECT_FALSE(store.lastWriteOk());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.rfind("progress not saved: cannot replace ", 0), 0u) << log.lines()[0].text;
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), File()) << "left behind";
}

TEST_F(ProgressStoreTest, AFailedWriteKeepsTheOldFileAndTheNewValueInMemory) {
  ProgressStore store(logger, dir);
  // A first pair of 4 and 4 safely on disk, to compare with after the failed batch.
  store.SetInts({{"GLOBAL_LEVEL", 4}, {"CURRENT_LEVEL", 4}});
  // The folder gone for a while, a file in its place: nothing can be written (even as root).
  const fs::path away = dir.string() + ".away";
  fs::rename(dir, away);
  WriteFile(dir, "");
  LogCapture log(logger);
  // A failed save does not throw; it shows in lastWriteOk and in the log, and the game goes on
  // with the new values in memory.
  EXPECT_NO_THROW(store.SetInts({{"GLOBAL_LEVEL", 5}, {"CURRENT_LEVEL", 5}}));
  EXPECT_FALSE(store.lastWriteOk());
  EXPECT_EQ(store.GetInt("GLOBAL_LEVEL"), 5);
  EXPECT_EQ(store.GetInt("CURRENT_LEVEL"), 5);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.rfind("progress not saved: cannot create ", 0), 0u) << log.lines()[0].text;
  fs::remove(dir);
  fs::rename(away, dir);
  // On disk both keys still hold the old pair: a batch never lands half-way.
  ProgressStore before = Reopen();
  EXPECT_EQ(before.GetInt("GLOBAL_LEVEL"), 4);
  EXPECT_EQ(before.GetInt("CURRENT_LEVEL"), 4);

  // A save writes the full set of values, not just the changed key. CURRENT_LEVEL 5 from the
  // failed batch therefore reaches the disk together with GLOBAL_LEVEL 6.
  store.SetInt("GLOBAL_LEVEL", 6);
  EXPECT_TRUE(store.lastWriteOk());
  EXPECT_EQ(Reopen().GetInt("GLOBAL_LEVEL"), 6);
  EXPECT_EQ(Reopen().GetInt("CURRENT_LEVEL"), 5);
}

TEST_F(ProgressStoreTest, DeleteAllForgetsEveryKeyOnDiskToo) {
  ProgressStore store(logger, dir);
  store.SetInts({{"A", 1}, {"B", 2}});
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("A"));
  // Clearing memory alone would bring both keys back at the next start.
  EXPECT_TRUE(Reopen().values().empty());
}

// ---- where the data directory is

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      // The value is copied into a string, since a later setenv may invalidate the pointer getenv
      // returned. nullopt marks a variable that was not set, which is not the same as an empty
      // one.
      const char* v = std::getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    base = FreshDir("base");
  }
  // The environment belongs to the whole process, so it is put back for the tests that follow.
  void TearDown() override {
    for (auto& [name, value] : saved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  fs::path base;
};

TEST_F(DataDirTest, TheFlagComesFirstThenXdgThenHome) {
  setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
  setenv("HOME", (base / "home").c_str(), 1);
  std::string error;
  // The flag is used as given, while the directories found through the environment get a
  // scrap-rumble folder added.
  EXPECT_EQ(ResolveDataDir((base / "flag").string(), error), base / "flag");
  EXPECT_EQ(ResolveDataDir("", error), base / "xdg" / "scrap-rumble");
  // The folder did not exist before: resolving also creates it.
  EXPECT_TRUE(fs::is_directory(base / "xdg" / "scrap-rumble"));
  // A relative XDG_DATA_HOME is passed over in favour of HOME, giving the same result as when it
  // is unset just below.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(ResolveDataDir("", error), base / "home" / ".local" / "share" / "scrap-rumble");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ResolveDataDir("", error), base / "home" / ".local" / "share" / "scrap-rumble");
  EXPECT_TRUE(error.empty());
}

TEST_F(DataDirTest, ADirectoryThatCannotBeMadeIsAnError) {
  // A regular file stands where the directory should be, so it can neither be used nor created.
  WriteFile(base / "file", "x");
  std::string error;
  EXPECT_FALSE(ResolveDataDir((base / "file").string(), error));
  EXPECT_EQ(error.rfind("cannot use data directory " + (base / "file").string(), 0), 0u) << error;
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(ResolveDataDir("", error));
  // With no flag and neither variable there is nowhere to fall back to, so the message says what
  // to pass.
  EXPECT_EQ(error, "no data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
}

}  // namespace
