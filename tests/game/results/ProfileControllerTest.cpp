/*
 * Tests the service that gives rivals their name tags and fills the battle panel, on a small scene
 * built in code instead of a shipped level. The fixture makes a camera, a canvas with a parent for
 * tags, and a panel already showing the player. A test writes the nickname file, makes the
 * service, calls InitHUD for its rivals and steps frames before it reads positions. Nickname
 * parsing and index drawing are static and are tested first without a scene. Portraits and names
 * come from random draws, so the tests check membership and uniqueness instead of fixed results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameController.h"
#include "game/core/ProfileController.h"
#include "tests/common/GameFixture.h"
#include "tests/common/SetField.h"

using namespace eng;
using game::ProfileController;
namespace fs = std::filesystem;

namespace {
using test_support::SetField;

// A pill: background and frame images, a hidden badge (left out of the count), the portrait
// as the third shown image, then the nickname.
class TagTemplate : public ObjectTemplate {
 public:
  // Everything is made dormant and nothing is woken here. The order of the children matters: root,
  // Frame and Face carry the shown images, in that order, which makes Face the third.
  SceneObject& Build(Scene& scene, Transform* parent) const override {
    SceneObject& tag = scene.CreateDormant("Tag", parent);
    tag.AddComponent<UiRect>().SetSize({300, 80});
    tag.AddComponent<Image>();
    scene.CreateDormant("Frame", &tag.transform()).AddComponent<Image>();
    SceneObject& badge = scene.CreateDormant("Badge", &tag.transform());
    // A known picture, so a test can tell that the portrait was not put here by mistake.
    badge.AddComponent<Image>().SetPicture({"pictures/badge.png"});
    badge.SetActive(false);
    SceneObject& face = scene.CreateDormant("Face", &tag.transform());
    face.AddComponent<Image>();
    scene.CreateDormant("Name", &tag.transform()).AddComponent<Text>();
    return tag;
  }
  const std::string& path() const override { return path_; }

 private:
  std::string path_ = "templates/nametag.json";
};

// Each test gets its own engine and asset folder, with the pieces the service refers to reachable
// as pointers.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(assets / "resources");
    game = &engine.scene().CreateObject("GameController").AddComponent<game::GameController>();
    SceneObject& cam = engine.scene().CreateObject("Main Camera");
    // At height 2 the camera is level with a tag floating two units over a rival that stands at
    // height 0.
    cam.transform().SetPosition({0, 2, 0});  // looking along +z
    camera = &cam.AddComponent<Camera>();
    SceneObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    tags = &engine.scene().CreateObject("Tags", &canvas.transform());
    panel = &engine.scene().CreateObject("ProfilePanel", &canvas.transform());
    panel->AddComponent<UiRect>();
    panelImage = &panel->AddComponent<Image>();
    panelPortrait = &engine.scene().CreateObject("Portrait", &panel->transform()).AddComponent<Image>();
    panelName = &engine.scene().CreateObject("Name", &panel->transform()).AddComponent<Text>();
    // The picture and name the scene itself gives the panel. Tests compare with them to see
    // whether a call left the player's profile alone.
    panelPortrait->SetPicture({"pictures/you.png"});
    panelName->SetText("YOU");
  }
  void TearDown() override { fs::remove_all(assets); }

  // Binary mode keeps the line endings exactly as the test wrote them. Call this before the first
  // InitHUD, which is when the names are loaded.
  void Nicknames(const std::string& text) {
    std::ofstream(assets / "resources" / "NickNames.txt", std::ios::binary) << text;
  }
  // Numbered paths make the pictures distinct, so equal pictures mean the same entry was drawn.
  // Zero gives an empty pool.
  static std::vector<Picture> Portraits(int n) {
    std::vector<Picture> p;
    for (int i = 0; i < n; ++i) p.push_back({"pictures/portraits/p" + std::to_string(i) + ".png"});
    return p;
  }
  // Makes the service dormant, fills its fields as a scene file would, and wakes it last, so it
  // does not start with empty references. The nickname file is not written here; that is left to
  // the test.
  ProfileController& MakeProfiles(int portraits) {
    SceneObject& o = engine.scene().CreateDormant("Profiles");
    auto& p = o.AddComponent<ProfileController>();
    SetField(p, "_portraits", Portraits(portraits));
    SetField(p, "_canvasTransform", Ref<Transform>(tags->transform()));
    SetField(p, "_hudPrefab", TemplateRef(std::make_shared<TagTemplate>()));
    SetField(p, "_battleProfilePortrait", Ref<Image>(panelPortrait));
    SetField(p, "_battleProfileText", Ref<Text>(panelName));
    SetField(p, "_battleProfilePanel", Ref<SceneObject>(panel));
    SetField(p, "_enemyColor", enemyColor);
    engine.scene().Wake(o);
    return p;
  }
  Transform& Rival(const Vec3& at) {
    SceneObject& o = engine.scene().CreateObject("Rival");
    o.transform().SetPosition(at);
    return o.transform();
  }
  // What a tag shows: its portrait (third shown image) and its nickname.
  static Picture TagPortrait(const Transform& tag) {
    return tag.Find("Face")->object().GetComponent<Image>()->picture();
  }
  static std::string TagName(const Transform& tag) { return tag.Find("Name")->object().GetComponent<Text>()->text(); }
  // The rect's local origin in screen pixels, the point to compare with a projected world
  // position.
  static Vec2 TagPivot(const Transform& tag) { return UiRect::LayoutOf(tag)->ToScreen(Vec2(0.0f)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  // The process id keeps test processes running side by side out of each other's files. This
  // member must stay above the fixture, which is built from it, and the engine reference below the
  // fixture.
  fs::path assets = fs::temp_directory_path() / ("sr-profiles-" + std::to_string(::getpid()));
  testcommon::GameFixture fixture{assets};
  Engine& engine = fixture.engine();
  game::GameController* game = nullptr;
  Camera* camera = nullptr;
  SceneObject* tags = nullptr;
  SceneObject* panel = nullptr;
  Image* panelImage = nullptr;
  Image* panelPortrait = nullptr;
  Text* panelName = nullptr;
  Color enemyColor{0.9f, 0.2f, 0.3f, 1.0f};
};
}  // namespace

TEST(Nicknames, AreSplitAtLineFeedsWithOneCarriageReturnOffAndNoBlanks) {
  // The text is cut at line feeds, then one carriage return comes off the end, then empty names
  // are dropped. So "\r\n" alone gives nothing, "Bolt\r\r\n" keeps one "\r", and the "\r" inside
  // "A\rB" does not split it. Spaces and duplicates stay.
  struct Case {
    const char* label;
    std::string_view text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"line feeds, trailing one", "Bolt\nCog\n", {"Bolt", "Cog"}},
      {"no final line feed", "Bolt\nCog", {"Bolt", "Cog"}},
      {"saved with CRLF", "Bolt\r\nCog\r\n", {"Bolt", "Cog"}},
      {"blank lines of either kind", "\n\nBolt\n\r\n\nCog\n\n", {"Bolt", "Cog"}},
      {"kept as written otherwise", " Rusty Nut \nCog\nCog\nA\rB\n", {" Rusty Nut ", "Cog", "Cog", "A\rB"}},
      {"only one CR belongs to the ending", "Bolt\r\r\n", {"Bolt\r"}},
      {"nothing", "", {}},
      {"only endings", "\r\n\n\r\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileController::ParseNicknames(c.text), c.names) << c.label;
}

TEST(UniqueDraws, GiveEveryIndexOnceThenRepeatInsteadOfDrawingForever) {
  eng::Random random;
  EXPECT_EQ(ProfileController::DrawUnique(random, 0, {}), -1) << "an empty pool has nothing to give";
  for (int count : {1, 3, 12}) {
    // Twenty seeds for each size, so that a lucky order does not hide a repeated index.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      random.Seed(seed);
      std::vector<int> taken;
      for (int i = 0; i < count; ++i) taken.push_back(ProfileController::DrawUnique(random, count, taken));
      std::vector<int> sorted = taken;
      // The order is random, so it is sorted away: draws of 2, 0, 1 from a pool of three become 0,
      // 1, 2, and a repeat or a gap would break the match with the position.
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i) << "count " << count << " seed " << seed;
      // Every index is taken by now. The draw must still return, with some index of the pool, even
      // as the taken list grows longer than the pool.
      for (int extra = 0; extra < 3; ++extra) {
        const int again = ProfileController::DrawUnique(random, count, taken);
        EXPECT_GE(again, 0);
        EXPECT_LT(again, count);
        taken.push_back(again);
      }
    }
  }
}

TEST_F(ProfileTest, EachRivalGetsItsOwnPortraitAndNicknameAndOnlyTheFirstBecomesTheOpponent) {
  // The blank line must not count as a name: three names are left for three rivals, so unique
  // draws have to use each of them.
  Nicknames("Alpha\r\nBravo\r\n\r\nCharlie\r\n");
  std::set<std::string> portraitsSeen;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    engine.SeedRandom(seed);
    // Three portraits for three rivals, so a single repeat would make the set below smaller than
    // three.
    ProfileController& profiles = MakeProfiles(3);
    // Set up in the very frame the service is made: the names load on this first use.
    for (int i = 0; i < 3; ++i) profiles.InitHUD(Rival({0, 0, 5}));
    ASSERT_EQ(profiles.EnemiesHUD().size(), 3u);
    std::set<std::string> portraits, names;
    for (const auto& tag : profiles.EnemiesHUD()) {
      portraits.insert(TagPortrait(*tag).path);
      names.insert(TagName(*tag));
      EXPECT_EQ(tag->parent(), &tags->transform());
      EXPECT_EQ(tag->Find("Badge")->object().GetComponent<Image>()->picture().path, "pictures/badge.png")
          << "a hidden image is not the portrait";
    }
    EXPECT_EQ(portraits.size(), 3u);
    EXPECT_EQ(names, (std::set<std::string>{"Alpha", "Bravo", "Charlie"}));
    // Which name comes back is random, so the test asks only that it is one of those in the file.
    EXPECT_EQ(names.count(profiles.Nicks()), 1u) << "the leaderboard's fresh read parses alike";
    EXPECT_EQ(names.count(profiles.GetRandomName()), 1u);
    const Transform& first = *profiles.EnemiesHUD()[0];
    // The opponent's profile must still match the first tag after two more rivals were set up;
    // later calls must not overwrite it.
    EXPECT_EQ(profiles.EnemyProfile.Portrait, TagPortrait(first));
    EXPECT_EQ(profiles.EnemyProfile.Name, TagName(first));
    portraitsSeen.insert(TagPortrait(first).path);
    // The tags hang under the canvas's tag parent, not under the service, so they are destroyed
    // separately before the next seed starts with a new service.
    for (const auto& tag : profiles.EnemiesHUD()) Destroy(tag->object());
    Destroy(profiles.object());
  }
  // Within one seed the portraits are always the same three. Only a change across the ten seeds
  // shows that the random draws choose who gets which.
  EXPECT_GT(portraitsSeen.size(), 1u) << "the draws decide who gets which";
}

TEST_F(ProfileTest, MoreRivalsThanEntriesShareThemAndAnEmptyPoolIsReportedNotWaitedOn) {
  struct Case {
    const char* label;
    const char* names;
    int portraits;
    int rivals;
  };
  // With five rivals and two entries, the first two draws use up the pool and the other three must
  // repeat. The other cases empty one pool at a time: "\n\n" is a file that exists but holds no
  // names.
  const Case cases[] = {
      {"five rivals, two of each", "Alpha\nBravo\n", 2, 5},
      {"no nicknames", "\n\n", 3, 2},
      {"no portraits", "Alpha\nBravo\n", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Nicknames(c.names);
    // Made inside the loop, so an error logged for one case cannot count for the next.
    LogCapture log(engine.log());
    ProfileController& profiles = MakeProfiles(c.portraits);
    for (int i = 0; i < c.rivals; ++i) profiles.InitHUD(Rival({0, 0, 5}));
    const auto& hud = profiles.EnemiesHUD();
    ASSERT_EQ(hud.size(), static_cast<std::size_t>(c.rivals)) << "every rival still gets a tag";
    const auto pool = Portraits(c.portraits);
    const auto nicknames = ProfileController::ParseNicknames(c.names);
    for (const auto& tag : hud) {
      // An empty pool has no entry to look for, so the checks on that half of the tag are skipped
      // while the other half is still tested.
      if (!pool.empty()) {
        EXPECT_NE(std::find(pool.begin(), pool.end(), TagPortrait(*tag)), pool.end());
      }
      if (!nicknames.empty()) {
        EXPECT_NE(std::find(nicknames.begin(), nicknames.end(), TagName(*tag)), nicknames.end());
      }
    }
    if (!pool.empty()) {
      // The first two rivals are enough for this: each pool that is not empty holds at least two
      // entries, so their draws must differ. Later rivals may share.
      EXPECT_NE(TagPortrait(*hud[0]), TagPortrait(*hud[1])) << "unique while any is left";
    }
    if (!nicknames.empty()) {
      EXPECT_NE(TagName(*hud[0]), TagName(*hud[1]));
    }
    const bool emptyPool = pool.empty() || nicknames.empty();
    // Works both ways: an empty pool must log an error, and sharing entries among too many rivals
    // must not.
    EXPECT_EQ(std::any_of(log.lines().begin(), log.lines().end(),
                          [](const LogLine& l) { return l.level == LogLevel::Error; }),
              emptyPool);
    for (const auto& tag : hud) Destroy(tag->object());
    Destroy(profiles.object());
  }
}

// The controller logs what the nickname file's reader returns: no file is no crash and no
// silent blank, and the tags still come.
TEST_F(ProfileTest, ANicknameFileThatCannotBeReadIsLoggedInTheGamesLog) {
  // No nickname file is written in this test, so the fixture's resource folder stays empty. The
  // capture starts before the service exists, to catch whatever is logged on first use.
  LogCapture log(engine.log());
  ProfileController& profiles = MakeProfiles(1);
  profiles.InitHUD(Rival({0, 0, 5}));
  EXPECT_EQ(profiles.EnemiesHUD().size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("text resource 'NickNames': no file ")) << "the reader's reason is told";
}

// (Rivals well inside the screen: near an edge a tag slides in to stay whole, as below.)
TEST_F(ProfileTest, TagsFloatTwoUnitsOverTheirRivalsHideOnOrBehindTheCameraAndStayWhenTheRivalIsGone) {
  Nicknames("Alpha\nBravo\n");
  ProfileController& profiles = MakeProfiles(2);
  Transform& rival = Rival({0, 0, 5});
  profiles.InitHUD(rival);
  Frames(1);
  const Transform& tag = *profiles.EnemiesHUD()[0];
  const UiRect& rect = *tag.object().GetComponent<UiRect>();

  struct Case {
    const char* label;
    Vec3 at;
    bool shown;
  };
  // The camera stands at z 0 and looks along +z, so the rival's z is its distance in front: 5, 12,
  // 0, -5 and 8. Zero is the border and counts as hidden. The last case shows that a hidden tag
  // comes back.
  const Case cases[] = {
      {"in front", {1, 0, 5}, true},
      {"in front, further off", {-1, 1, 12}, true},
      {"level with the camera", {4, 0, 0}, false},
      {"behind", {1, 0, -5}, false},
      {"in front again", {1, 0, 8}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rival.SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(!rect.behindCamera(), c.shown);
    if (c.shown) {
      // The tag's point is the rival's position raised by two: a rival at (1, 0, 5) is projected
      // from (1, 2, 5). Positions are compared only for shown tags.
      const Vec3 p = camera->WorldToScreenPoint(c.at + Vec3(0, 2, 0));
      EXPECT_LT(glm::length(TagPivot(tag) - Vec2(p)), 0.01f);
    }
  }
  // A hidden rival is still followed; a destroyed one leaves its tag where it was.
  rival.object().SetActive(false);
  // Moved while inactive, so the match below can only come from the service still following it:
  // (-1, 0, 6) raised by two is (-1, 2, 6).
  rival.SetPosition({-1, 0, 6});
  Frames(1);
  const Vec2 last = TagPivot(tag);
  EXPECT_LT(glm::length(last - Vec2(camera->WorldToScreenPoint({-1, 2, 6}))), 0.01f);
  // From here the rival reference must not be used again. The last position was saved beforehand,
  // and the tag must equal it exactly, with no drift over three frames.
  Destroy(rival.object());
  Frames(3);
  EXPECT_EQ(TagPivot(tag), last);
  EXPECT_FALSE(rect.behindCamera());
}

TEST_F(ProfileTest, TheOpponentsPanelShowsTheFirstRivalOrInATutorialADrawnProfileAndSlidesInAndOut) {
  Nicknames("Alpha\nBravo\nCharlie\n");
  // In the tutorial pass no rival is set up, so there is no first rival to show and the service
  // has to draw a profile for the opponent.
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "level");
    game->IsTutorial = tutorial;
    // The panel outlives the pass: the level round leaves it with the opponent's picture, name and
    // colour, which would fail the checks on the player's panel.
    panelPortrait->SetPicture({"pictures/you.png"});
    panelName->SetText("YOU");
    panelImage->SetColor({1, 1, 1, 1});
    ProfileController& profiles = MakeProfiles(3);
    if (!tutorial)
      for (int i = 0; i < 2; ++i) profiles.InitHUD(Rival({0, 0, 5}));
    Transform& slide = panel->transform();

    profiles.ShowBattleProfile(true);
    // Read before any frame has run, so the call itself must set the start position; otherwise the
    // panel would show for a frame where it last stood.
    EXPECT_EQ(slide.localPosition().x, -1000.0f) << "starts off to the left at once";
    EXPECT_EQ(panelPortrait->picture().path, "pictures/you.png") << "the player's panel is the scene's";
    EXPECT_EQ(panelName->text(), "YOU");
    EXPECT_EQ(panelImage->color(), Color(1, 1, 1, 1));
    Frames(16);  // 0.27 s
    EXPECT_EQ(slide.localPosition().x, 0.0f);
    Frames(44);  // 1 s: held

    // The opponent's call restarts the panel: the player's slide-out, still to come, must
    // not pull it away halfway through.
    profiles.ShowBattleProfile(false);
    EXPECT_EQ(slide.localPosition().x, -1000.0f);
    if (tutorial) {
      // The profile drawn for the panel is not kept as the opponent's: the stored one stays empty
      // even after the call.
      EXPECT_TRUE(profiles.EnemyProfile.empty());
      const auto pool = Portraits(3);
      EXPECT_NE(std::find(pool.begin(), pool.end(), panelPortrait->picture()), pool.end());
      const auto& names = profiles.NicknamesList();
      EXPECT_NE(std::find(names.begin(), names.end(), panelName->text()), names.end());
    } else {
      EXPECT_EQ(panelPortrait->picture(), TagPortrait(*profiles.EnemiesHUD()[0]));
      EXPECT_EQ(panelName->text(), TagName(*profiles.EnemiesHUD()[0]));
    }
    EXPECT_EQ(panelImage->color(), enemyColor);
    // These 66 frames end 126 frames, or 2.1 s, after the player's call. By then that call's own
    // slide-out would have carried the panel off, so an x of 0 proves it was cancelled.
    Frames(66);  // 1.1 s after the restart
    EXPECT_EQ(slide.localPosition().x, 0.0f);
    // Now 126 frames after the restart, so the opponent's own slide-out is over.
    Frames(60);  // 2.1 s after: gone to the right
    EXPECT_EQ(slide.localPosition().x, 1000.0f);
    Destroy(profiles.object());
  }
}

// On a landscape desktop window: a tag over a rival near the screen's edge slides in to stay
// whole and readable, and the battle panel waits past the edge, wherever that now is.
TEST_F(ProfileTest, OnAWideScreenTagsStayWholeAndTheWaitingPanelStaysOutOfSight) {
  // The size is set before the service and the tag exist, so both start out on the wide screen.
  engine.screen().width = 1280;
  engine.screen().height = 720;
  Nicknames("Alpha\n");
  panel->transform().SetLocalPosition({-1000, 0, 0});  // where a scene parks it
  ProfileController& profiles = MakeProfiles(1);
  Transform& rival = Rival({0, 0, 5});
  profiles.InitHUD(rival);
  const Vec2 screen(1280, 720);
  auto bounds = [](const Transform& t) {
    Vec2 mn, mx;
    UiRect::LayoutOf(t)->ScreenBounds(mn, mx);
    return std::pair(mn, mx);
  };
  const Transform& tag = *profiles.EnemiesHUD()[0];
  // Rivals to the right, to the left, high, low and far off towards a corner, so each edge is
  // tried alone and then two at once.
  for (const Vec3& at : {Vec3(9, 0, 5), Vec3(-9, 0, 5), Vec3(0, 5, 5), Vec3(0, -6, 5), Vec3(60, 30, 5)}) {
    rival.SetPosition(at);
    Frames(1);
    const auto [mn, mx] = bounds(tag);
    // The small allowance is for rounding: a tag pushed right up to an edge may land a hair past
    // it.
    EXPECT_GE(mn.x, -0.01f) << at.x << "," << at.y;
    EXPECT_GE(mn.y, -0.01f) << at.x << "," << at.y;
    EXPECT_LE(mx.x, screen.x + 0.01f) << at.x << "," << at.y;
    EXPECT_LE(mx.y, screen.y + 0.01f) << at.x << "," << at.y;
  }
  auto outOfSight = [&] {
    const auto [mn, mx] = bounds(panel->transform());
    // Touching an edge counts as out of sight, since no part of the panel then lies on the screen.
    return mx.x <= 0.0f || mn.x >= screen.x;
  };
  EXPECT_TRUE(outOfSight()) << "waiting before the battle";
  profiles.ShowBattleProfile(true);
  // Checked before a frame runs: the start position must already suit the wide screen.
  EXPECT_TRUE(outOfSight()) << "the slide starts past the left edge";
  Frames(16);
  EXPECT_EQ(panel->transform().localPosition().x, 0.0f);
  Frames(110);  // 2.1 s from the start
  // Only the side is checked, not a fixed 1000 as in the test above, because how far the panel
  // must go depends on the screen's width. The bounds then show that it went far enough.
  EXPECT_GT(panel->transform().localPosition().x, 0.0f);
  EXPECT_TRUE(outOfSight()) << "gone past the right edge, in the same 2 s";
}
