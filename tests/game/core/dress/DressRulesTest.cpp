/*
 * Loads copies of the shipped scenes with one thing changed and compares the load errors with the
 * expected ones, then compares the looks of the shipped levels with each other. In the first part
 * each case carries edits as file, text to find and replacement, and BrokenCopy applies them
 * before loading. The rules tested concern the dress around the ring and the board: it must be
 * present once, stay clear of the play surface, not collide and show its backdrop. The second part
 * loads levels 2 to 15 and requires a distinct look for each ring and board.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/data/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructorManager.h"
#include "game/core/StageDress.h"
#include "tests/common/BrokenCopy.h"
#include "tests/common/GameFixture.h"

using namespace brokencopy;

namespace {

// Level 6 as shipped: the ring in town and the board on a workshop mat, each dressed from its
// level file, broken one way at a time.
const std::string kScene = "scenes/level06.json";
// Used as text to find in the level file, so spacing, line breaks and the trailing comma must
// match that file. The comma belongs to it because removing the entry must leave valid JSON.
const std::string kRingEntry = R"("ring": {"children": [{
          "template": "templates/dress/ring_city.json",
          "components": [{"type": "StageDress", "_keepClear": "run/ring/floor"}],
          "objects": {"ground": {"components": [{"type": "MeshRenderer", "_color": "#6F7FB0"}]}}
        }]},
)";
// Also a part of the ring entry above; a change to this colour in the level file has to be made in
// both.
const std::string kRingGround =
    R"("objects": {"ground": {"components": [{"type": "MeshRenderer", "_color": "#6F7FB0"}]}})";
const std::string kBoardMat = R"("objects": {"mat": {"components": [{"type": "MeshRenderer", "_color": "#9B51E0"}]}})";
const std::string kRingDress = kScene + ": /objects/0/objects/ring/children/0";
// In a JSON pointer "~1" stands for a slash inside a key, so this path goes through the key
// "base0/board".
const std::string kBoardDress = kScene + ": /objects/0/objects/base0~1board/children/0";

// Adds a "children" member right behind the given "objects" member, so both end up in the same
// JSON object and the original text is kept.
std::string WithChild(const std::string& objects, const std::string& child) {
  return objects + R"(, "children": [)" + child + "]";
}
// Position and size are passed as JSON text and are relative to the dress. A unit box at [2, 0.5,
// 1] in the ring's dress is reported at x 1.5 to 2.5 and z 200.5 to 201.5, since that dress stands
// at z 200.
std::string Prop(const char* name, const char* position, const char* size = "[1, 1, 1]") {
  return std::string(R"({"name": ")") + name + R"(", "transform": {"position": )" + position +
         R"(}, "components": [{"type": "MeshRenderer", "_shape": "Box", "_size": )" + size +
         R"(, "_color": "#D9A05B"}]})";
}

using DressCase = LoadCase;
class DressRulesTest : public LoadCaseTest {};

TEST_P(DressRulesTest, RefusesTheBrokenDressNamingFileAndPath) {
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  // A fatal failure inside Apply returns from Apply alone; this wrapper ends the test too, so a
  // half-edited copy is never loaded.
  ASSERT_NO_FATAL_FAILURE(copy.Apply(GetParam().edits));
  ExpectMessages(copy.Load(registry, GetParam().scene), GetParam().errors);
}

// Cases with an empty error list must load cleanly, and the unedited level is the baseline for the
// rest. Height does not excuse a prop: the banner at y 3.6 is refused for its x and z extent,
// while a crate at x 8.6 (8.1 to 9.1) is off the floor. Moving the board's dress to the ring
// breaks two rules at once, two dresses there and none here. The scratch scene is the same level
// under another file name, and there a missing ring dress is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DressRulesTest,
    ::testing::Values(
        DressCase{"TheShippedLevel", kScene, {}, {}},
        DressCase{"APropJustOffTheRingFloor",
                  kScene,
                  {{kScene, kRingGround, WithChild(kRingGround, Prop("Crate", "[8.6, 0.5, 0]"))}},
                  {}},
        DressCase{"TheRingUndressed",
                  kScene,
                  {{kScene, kRingEntry, ""}},
                  {kScene + ": /objects/0/components/0/_battleObjects: the ring is not dressed"}},
        DressCase{
            "TheBoardDressOnTheRing",
            kScene,
            {{kScene, R"("base0/board": {"children": [{)", R"("ring/ground": {"children": [{)"}},
            {kScene + ": /objects/0/components/0/_battleObjects: the ring holds 2 dresses below the battle object",
             kScene + ": /objects/0: ConstructorManager (from templates/base_player.json: /components/3): the board is "
                      "not dressed"}},
        DressCase{
            "AnUndressedScratchLevel",
            "scenes/scratch.json",
            {{"scenes/scratch.json", "", BrokenCopy::ShippedText(kScene)}, {"scenes/scratch.json", kRingEntry, ""}},
            {}},
        DressCase{"APropOnTheRingFloor",
                  kScene,
                  {{kScene, kRingGround, WithChild(kRingGround, Prop("Crate", "[2, 0.5, 1]"))}},
                  {kRingDress +
                   "/children/0/components/0: 'Crate' (x 1.5 to 2.5, z 200.5 to 201.5) stands on or over 'Floor'"}},
        DressCase{"APropOverTheRing",
                  kScene,
                  {{kScene, kRingGround, WithChild(kRingGround, Prop("Banner", "[0, 3.6, 0]", "[6, 0.6, 0.1]"))}},
                  {kRingDress +
                   "/children/0/components/0: 'Banner' (x -3 to 3, z 199.95 to 200.05) stands on or over 'Floor'"}},
        DressCase{
            "APropOnTheBoard",
            kScene,
            {{kScene, kBoardMat, WithChild(kBoardMat, Prop("Crate", "[1, 0.5, 0]", "[0.8, 0.8, 0.8]"))}},
            {kBoardDress +
             "/children/0/components/0: 'Crate' (x 0.6 to 1.4, z -10.9 to -10.1) stands on or over 'DragSurface'"}},
        DressCase{
            "APropThatCollides",
            kScene,
            {{kScene, kRingGround, WithChild(kRingGround, R"({"name": "Bumper", "transform": {"position": [12, 0, 0]},
                                             "components": [{"type": "BoxCollider", "_size": [1, 1, 1]}]})")}},
            {kRingDress + "/children/0/components/0: a BoxCollider on 'Bumper' in a dress collides"}},
        DressCase{"KeepingClearOfAFloorWithoutABox",
                  kScene,
                  {{kScene, R"("_keepClear": "run/ring/floor")", R"("_keepClear": "run/ring/skirt")"}},
                  {kRingDress + "/components/0/_keepClear: names 'Skirt', which has no BoxCollider"}},
        DressCase{"NothingToKeepClear",
                  kScene,
                  {{kScene, R"("_keepClear": "run/ring/floor")", R"("_keepClear": null)"}},
                  {kRingDress + "/components/0/_keepClear: required, empty"}},
        DressCase{"TheBackdropHidden",
                  kScene,
                  {{kScene, kRingGround, R"("objects": {"backdrop": {"active": false}})"}},
                  {kRingDress + "/components/0/_backdrop: 'Backdrop' shows nothing"}}),
    [](const ::testing::TestParamInfo<DressCase>& info) { return std::string(info.param.name); });

// The look of a level's ring and board as a player tells them apart: which dress, and the
// colours a level gives its floor, skirt, ground and mat.
struct Looks {
  std::string ring, board;
};

// The first renderer whose object has this name decides the result, as text of its x, y and z. A
// missing part gives "none", which still takes part in the comparison of looks.
std::string ColourOf(const eng::SceneObject& root, const char* name) {
  for (eng::MeshRenderer* r : root.GetComponentsInChildren<eng::MeshRenderer>(true))
    if (r->object().name() == name) {
      const eng::Color& c = r->color();
      return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
    }
  return "none";
}

// Returns a value, so it cannot use a fatal assertion: a wrong count is recorded as a failure and
// the first dress is returned, or null when there is none. The caller has to check for null.
const game::StageDress* OnlyDressBelow(const eng::SceneObject& root) {
  const std::vector<game::StageDress*> dresses = root.GetComponentsInChildren<game::StageDress>(true);
  EXPECT_EQ(dresses.size(), 1u) << root.name();
  return dresses.empty() ? nullptr : dresses.front();
}

TEST(DressLooksTest, EveryLevelDressesItsRingAndBoardItsOwnWay) {
  std::set<std::string> rings, boards;
  for (int level = 2; level <= 15; ++level) {
    // A new fixture per level keeps the objects of one level out of the searches in the next.
    testcommon::GameFixture fixture;
    eng::Engine& engine = fixture.engine();
    ASSERT_TRUE(engine.LoadScene(level)) << engine.lastLoadError();
    const eng::SceneObject* battle = engine.scene().FindObject("Battle", true);
    const eng::SceneObject* base = engine.scene().FindObject("Base0", true);
    // Fatal, because both pointers are dereferenced just below.
    ASSERT_TRUE(battle && base);
    const game::StageDress* ring = OnlyDressBelow(*battle);
    const game::StageDress* board = OnlyDressBelow(*base);
    ASSERT_TRUE(ring && board);
    // Floor and skirt are looked up under the battle object but the ground under the dress itself.
    // The dress's name is part of the text, so two levels may share colours if their dresses
    // differ, or share a dress if one colour differs.
    const std::string ringLook = ring->object().name() + " floor " + ColourOf(*battle, "Floor") + " skirt " +
                                 ColourOf(*battle, "Skirt") + " ground " + ColourOf(ring->object(), "Ground");
    const std::string boardLook = board->object().name() + " mat " + ColourOf(board->object(), "Mat");
    // Inserting into the set fails when an earlier level produced the same text, which is how a
    // repeated look is caught.
    EXPECT_TRUE(rings.insert(ringLook).second)
        << "level " << level << " dresses its ring as another does: " << ringLook;
    EXPECT_TRUE(boards.insert(boardLook).second)
        << "level " << level << " dresses its board as another does: " << boardLook;
  }
}

}  // namespace
