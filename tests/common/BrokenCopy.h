#pragma once
// A throw-away assets folder made from a good set of files (or the shipped assets), broken by
// text edits, then loaded or validated the way the game and --validate do.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/data/DataLoader.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "tests/engine/data/TempAssets.h"

namespace brokencopy {

// One change to one file: `from`, found exactly once, becomes `to`. With `from` empty the whole
// file becomes `to`, and an empty `to` leaves no file at all.
struct Edit {
  std::string file, from, to;
};

class BrokenCopy {
 public:
  // A fresh folder for this test holding `files` (path below the folder -> text).
  explicit BrokenCopy(const std::map<std::string, std::string>& files) : root_(datatest::FreshDir("assets")) {
    for (const auto& [path, text] : files) datatest::WriteFile(root_ / path, text);
  }
  // A fresh folder for this test holding a copy of the shipped assets.
  static BrokenCopy OfShippedAssets() {
    BrokenCopy copy({});
    std::filesystem::copy(SR_SOURCE_ASSETS, copy.root_, std::filesystem::copy_options::recursive);
    return copy;
  }
  // The text of a shipped file, to build an edit or a new file from.
  static std::string ShippedText(const std::string& file) {
    return datatest::ReadFile(std::filesystem::path(SR_SOURCE_ASSETS) / file);
  }

  // Call under ASSERT_NO_FATAL_FAILURE: an edit that does not match is the test's own fault.
  void Apply(const Edit& e) {
    const std::filesystem::path file = root_ / e.file;
    if (e.from.empty()) {
      if (e.to.empty())
        std::filesystem::remove(file);
      else
        datatest::WriteFile(file, e.to);
      return;
    }
    std::string text = datatest::ReadFile(file);
    const auto at = text.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from << " in " << e.file;
    ASSERT_EQ(text.find(e.from, at + 1), std::string::npos) << e.from << " twice in " << e.file;
    text.replace(at, e.from.size(), e.to);
    datatest::WriteFile(file, text);
  }
  void Apply(const std::vector<Edit>& edits) {
    for (const Edit& e : edits) ASSERT_NO_FATAL_FAILURE(Apply(e));
  }

  // The scene's messages as a load gives them; it loads exactly when there are none.
  std::vector<std::string> Load(const eng::ComponentRegistry& registry, const std::string& scene) const {
    eng::DataLoader loader(root_, registry);
    std::vector<std::string> errors;
    const bool loaded = loader.LoadScene(scene, errors).has_value();
    EXPECT_EQ(loaded, errors.empty());
    return errors;
  }
  // The scene's messages as --validate gives them, with the rules on the built scene.
  std::vector<std::string> Validate(const eng::ComponentRegistry& registry, const std::string& scene) const {
    return eng::ValidateData(root_, {scene}, registry);
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Each message begins as wanted, in order, and there are no others.
inline void ExpectMessages(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  std::string all;
  for (const std::string& g : got) all += "\n  " + g;
  ASSERT_EQ(got.size(), want.size()) << all;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << all;
}

// A row's name as a test's: anything but a letter or digit becomes '_'.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    std::string name = info.param.name;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

// A row of a table of broken copies of the shipped assets, loaded as `scene`.
struct LoadCase {
  const char* name;
  std::string scene;
  std::vector<Edit> edits;
  std::vector<std::string> errors;  // each message begins so, in order, and there are no others
};
inline void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// A table of broken copies checked against the game's own components.
class LoadCaseTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override { game::RegisterAllComponents(registry); }
  eng::ComponentRegistry registry;
};

}  // namespace brokencopy
