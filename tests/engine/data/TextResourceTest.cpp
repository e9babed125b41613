/*
 * Checks that a text resource is found by its bare name as a .txt file in resources/ under a root
 * folder, comes back byte for byte, and gives nullopt with a message when it is absent or its name
 * is refused. SetUp makes the root for each test, and the parameterized suite reuses that fixture,
 * running its one test once per listed name.
 */
#include <gtest/gtest.h>

#include "engine/data/TextResource.h"
#include "tests/engine/data/TempAssets.h"

using namespace eng;
using namespace datatest;

namespace {

class TextResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { root = FreshDir("assets"); }
  std::filesystem::path root;
};

TEST_F(TextResourceTest, LoadsTheWholeFileUnchanged) {
  const std::string text = "Bolt\n\nRusty \r\nBolt\n";
  WriteFile(root / "resources/NickNames.txt", text);
  EXPECT_EQ(LoadTextResource(root, "NickNames"), text);
  // An empty file gives an optional that holds "", not the nullopt of an absent one.
  WriteFile(root / "resources/v1.2-b_c.txt", "");
  EXPECT_EQ(LoadTextResource(root, "v1.2-b_c"), "");
}

TEST_F(TextResourceTest, AMissingResourceIsAnErrorNotACrash) {
  std::string error;
  EXPECT_EQ(LoadTextResource(root, "NickNames", &error), std::nullopt);
  EXPECT_EQ(error.rfind("text resource 'NickNames': no file ", 0), 0u) << error;
}

class BadResourceNameTest : public TextResourceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadResourceNameTest, IsRefusedBeforeAnyFileIsRead) {
  // Files a bad name could reach if it were used as a path.
  WriteFile(root / "secret.txt", "secret");
  WriteFile(root / "resources/sub/x.txt", "x");
  std::string error;
  EXPECT_EQ(LoadTextResource(root, GetParam(), &error), std::nullopt);
  EXPECT_EQ(error.rfind("text resource '" + std::string(GetParam()) + "': ", 0), 0u);
  // An absent file's message starts with the same prefix, so this check is what tells a refused
  // name from a failed lookup.
  EXPECT_EQ(error.find("no file"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Names, BadResourceNameTest,
                         ::testing::Values("", "../secret", "..", "sub/x", "sub\\x", "/etc/passwd", "a b", "nick*",
                                           "caf\xc3\xa9", "x..y"));

}  // namespace
