/*
 * Checks how the data readers turn down files that are of the wrong kind, too large or full of bad
 * bytes, and what they say about them. The fixture holds an assets folder and a registry;
 * OddFileTest runs one test for each of three kinds of non-regular file. Errors come back by three
 * routes: a list of strings from the loader and the validator, a single string for text and
 * settings files, and the log for ProgressStore. Many messages are compared word for word, so a
 * change of wording has to be made here too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataValidator.h"
#include "engine/data/ProgressStore.h"
#include "engine/data/TextResource.h"
#include "tests/engine/data/TempAssets.h"
#include "tests/engine/data/TestComponents.h"

using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger.SetEcho(false);
    RegisterTestComponents(registry);
    root = FreshDir("assets");
  }
  Logger logger;
  ComponentRegistry registry;
  fs::path root;
};

// Matches part of a line, in whatever position the line stands; an empty list gives false.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Something other than a regular file, where the game expects one.
struct OddFile {
  const char* name;
  // A plain function pointer is enough, as the lambdas below capture nothing.
  void (*make)(const fs::path& at);
  const char* says;  // after "cannot read: "
};
// GoogleTest finds this by its argument's namespace and prints the name in failures; without it
// the struct would be shown as raw bytes.
void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

class OddFileTest : public DataFilesTest, public ::testing::WithParamInterface<OddFile> {
 protected:
  void Make(const fs::path& at) {
    // Neither mkfifo nor create_symlink makes missing parent folders, so they have to be there
    // first.
    fs::create_directories(at.parent_path());
    GetParam().make(at);
  }
  std::string Says() const { return std::string("cannot read: ") + GetParam().says; }
};

// Each read returns at once (a pipe nobody writes to would otherwise hold the game forever).
TEST_P(OddFileTest, IsRefusedByNameWhereverTheGameReadsOne) {
  Make(root / "scenes/level03.json");
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader.LoadScene("scenes/level03.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "scenes/level03.json: " + Says());

  // --validate, given the file and walking the templates, refuses it rather than skip it.
  EXPECT_EQ(ValidateData(root, {"scenes/level03.json"}, registry), errors);
  Make(root / "templates/odd.json");
  WriteFile(root / "build.json", R"({"scenes": ["scenes/boot.json"]})");
  WriteFile(root / "scenes/boot.json", R"({"objects": [{"template": "templates/odd.json"}]})");
  // With no files given, the validator starts from build.json. The bad template is reported twice,
  // once where boot.json uses it and once as a file; level03.json is still odd on disk but is not
  // in the build list, so it is not mentioned.
  EXPECT_EQ(ValidateData(root, {}, registry),
            (std::vector<std::string>{
                "scenes/boot.json: /objects/0/template: template \"templates/odd.json\" cannot be read: " +
                    std::string(GetParam().says),
                "templates/odd.json: " + Says()}));

  std::string error;
  Make(root / "resources/Names.txt");
  EXPECT_EQ(LoadTextResource(root, "Names", &error), std::nullopt);
  EXPECT_NE(error.find(Says()), std::string::npos) << error;

  const fs::path data = FreshDir("data");
  Make(data / ProgressStore::kFileName);
  // The capture must be in place before the store is made, because the store reads its file in the
  // constructor.
  LogCapture log(logger);
  ProgressStore store(logger, data);
  EXPECT_TRUE(store.values().empty());
  EXPECT_TRUE(log.ContainsSubstring(Says())) << (log.lines().empty() ? "" : log.lines()[0].text);
}

// The param's name becomes part of the test's name, so it may hold only letters, digits and
// underscores. Reading /dev/zero never reaches an end, so a reader has to look at the kind of file
// before its contents.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OddFileTest,
    ::testing::Values(OddFile{"NamedPipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                              "it is a named pipe (FIFO), not a regular file"},
                      OddFile{"Folder", [](const fs::path& at) { fs::create_directories(at); },
                              "it is a folder, not a file (not a regular file)"},
                      OddFile{"LinkToEndlessZeros", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
                              "it is a character device, not a regular file"}),
    [](const ::testing::TestParamInfo<OddFile>& info) { return std::string(info.param.name); });

// A file one byte over the cap of its kind (sparse: it takes no disk).
void Oversized(const fs::path& file, const FileCap& cap) {
  // resize_file works only on a file that exists, so an empty one is written first and then
  // stretched with zeros.
  WriteFile(file, "");
  fs::resize_file(file, cap.maxBytes + 1);
}

TEST_F(DataFilesTest, EachKindOfFileHasACapAndTheMessageSaysIt) {
  std::vector<std::string> errors;
  Oversized(root / "scenes/big.json", kSceneFileCap);
  Oversized(root / "templates/big.json", kTemplateFileCap);
  DataLoader loader(root, registry);
  // The return values are not needed: each call appends to errors, so the list below follows the
  // order of the calls. 32 MiB are 33554432 bytes and 64 KiB are 65536; one more gives the sizes
  // in the messages.
  loader.LoadScene("scenes/big.json", errors);
  loader.LoadTemplate("templates/big.json", errors);
  Oversized(root / "build.json", kBuildListCap);
  loader.LoadBuildList(errors);
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "scenes/big.json: cannot read: it is 33554433 bytes, more than a scene file may hold (32 MiB)",
                "templates/big.json: cannot read: it is 33554433 bytes, more than a template file may hold (32 MiB)",
                "build.json: cannot read: it is 65537 bytes, more than the build list may hold (64 KiB)",
            }));

  std::string error;
  Oversized(root / "resources/Names.txt", kTextResourceCap);
  EXPECT_EQ(LoadTextResource(root, "Names", &error), std::nullopt);
  EXPECT_NE(error.find("more than a text resource may hold (1 MiB)"), std::string::npos) << error;

  error.clear();
  Oversized(root / "config/settings.json", kSettingsFileCap);
  // The first path is the one opened, the second is the name the message begins with, so the
  // temporary folder does not show up in it.
  EXPECT_EQ(ReadJsonFile(root / "config/settings.json", "config/settings.json", kSettingsFileCap, error), std::nullopt);
  EXPECT_EQ(error, "config/settings.json: cannot read: it is 65537 bytes, more than a settings file may hold (64 KiB)");

  const fs::path data = FreshDir("data");
  Oversized(data / ProgressStore::kFileName, kProgressFileCap);
  LogCapture log(logger);
  ProgressStore store(logger, data);
  EXPECT_TRUE(log.ContainsSubstring("more than the progress file may hold (1 MiB)"));
  // The full size shows that the file was moved aside whole and not cut down to the cap.
  EXPECT_EQ(fs::file_size(data / (std::string(ProgressStore::kFileName) + ".corrupt")), kProgressFileCap.maxBytes + 1)
      << "kept aside as damaged";
}

TEST_F(DataFilesTest, AParseErrorNeverEchoesTheFilesRawBytes) {
  DataLoader loader(root, registry);
  std::vector<std::string> errors;
  // A control byte, a byte that is not UTF-8 and the escape sequence that clears a terminal. The
  // opening {"objects": [ is 13 characters long, so the first bad byte stands in column 14.
  loader.LoadSceneText("{\"objects\": [\x01\xff\x1b[2J]}", "scenes/x.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  // Read as unsigned char, since a signed char would make bytes from 0x80 up negative.
  for (unsigned char c : errors[0]) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << errors[0];
  EXPECT_EQ(errors[0].rfind("scenes/x.json: line 1, column 14: not valid JSON: ", 0), 0u) << errors[0];

  // Text that is UTF-8 stays as written; a stray byte in a value is shown escaped.
  errors.clear();
  loader.LoadSceneText("{\"objects\": [{\"name\": 5, \"caf\xc3\xa9\": 1}]}", "scenes/y.json", errors);
  // Searches all lines, so another complaint about the same text, such as the number given for
  // name, does not matter.
  EXPECT_TRUE(Contains(errors, "unknown key 'caf\xc3\xa9'")) << errors.front();
  errors.clear();
  // The byte 0xFE never occurs in UTF-8; the message must show it as the four characters \xFE.
  loader.LoadSceneText("{\"objects\": [{\"name\": \"ok\xfe\"}]}", "scenes/z.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\\xFE"), std::string::npos) << errors[0];
}

}  // namespace
