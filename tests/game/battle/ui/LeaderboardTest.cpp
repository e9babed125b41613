/*
 * Checks the results screen from a single row up to the whole sequence of outcome, scroll, pulse
 * and button. Most tests write the health of both sides, set Endgame and step once, which opens
 * the results without fighting or waiting for the knock-out. Time then moves in fixed frames, so
 * the checks depend on the order and length of the waits. RowAtTheTop turns the scroll position
 * back into a row number.
 */
#include <set>

#include "BattleUiFixture.h"
#include "engine/input/Input.h"

using namespace battleui_test;

namespace {
// Rows 0..N-1 of the list, where the container's origin is: the row the scroll ended on.
int RowAtTheTop(const SceneObject& rows) {
  const Transform& list = rows.transform();
  // A row is at the top when the list's offset cancels its own: a row at -1040 is there once the
  // list has moved to +1040. Half a unit of slack absorbs rounding.
  for (std::size_t i = 0; i < list.childCount(); ++i)
    if (std::abs(list.localPosition().y + list.GetChild(i).localPosition().y) < 0.5f) return static_cast<int>(i);
  // No row has index -1, so a scroll that stops between rows fails the comparison.
  return -1;
}
}  // namespace

TEST_F(BattleUiTest, ARowReadsItsRankWithAHashAndTakesThePlayerColourWhenItHasNoPortrait) {
  BuildLevel();
  const game::LeaderbordItem& row = Item(3);
  // Passing no portrait is what marks the row as the player's. Item returns a const reference,
  // hence the cast.
  const_cast<game::LeaderbordItem&>(row).Init("YOU", 5008, std::nullopt);
  EXPECT_EQ(RowText(3, "Name"), "YOU");
  EXPECT_EQ(RowText(3, "Place"), "#5008");
  EXPECT_EQ(RowImage(3, nullptr).color(), kPlayerRow);
  EXPECT_EQ(RowImage(3, "Portrait").picture().path, "pictures/portraits/unknown.png") << "kept as the scene set it";

  const_cast<game::LeaderbordItem&>(Item(4)).Init("Bolt", 99999, Picture{"pictures/portraits/portrait02.png"});
  EXPECT_EQ(RowText(4, "Place"), "#99999");
  EXPECT_EQ(RowImage(4, nullptr).color(), kRowBack);
  EXPECT_EQ(RowImage(4, "Portrait").picture().path, "pictures/portraits/portrait02.png");
}

// Every row ranks one below the last from a drawn base; rows 8 and 42 are the player's.
TEST_F(BattleUiTest, TheRowsAreRankedFromADrawnBaseWithThePlayerAtRowsEightAndFortyTwo) {
  BuildLevel();
  std::set<int> bases;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    // A fixed seed per pass makes a failure repeatable while still giving different draws.
    engine.SeedRandom(seed);
    // A new capture for each pass means the message must come from this pass's call.
    LogCapture log(engine.log());
    board->InitLeaderboardData();
    EXPECT_TRUE(log.Contains("init end"));
    // Dropping the first character removes the hash: "#5008" gives 5008.
    const int base = std::stoi(RowText(0, "Place").substr(1));
    EXPECT_GE(base, 5000);
    // The limit applies to the base alone; with a base of 99999 the last row would read #100048.
    EXPECT_LE(base, 99999);
    bases.insert(base);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(RowText(i, "Place"), "#" + std::to_string(base + i));
      const bool you = i == 8 || i == 42;
      EXPECT_EQ(RowText(i, "Name") == "YOU", you) << "row " << i;
      if (!you) {
        EXPECT_NE(RowImage(i, "Portrait").picture().path, "pictures/portraits/unknown.png") << "row " << i;
      }
    }
    EXPECT_EQ(RowImage(8, nullptr).color(), kPlayerRow);
    EXPECT_EQ(RowImage(42, "Portrait").picture().path, "pictures/portraits/unknown.png");
  }
  // One repeated value would leave a set of size 1, so this fails if the base ignores the seed.
  EXPECT_GT(bases.size(), 1u);
}

// The screen records the outcome once, says it, scrolls the matching row to the top over
// 3 s, pulses it and offers the matching button; after a win both stored numbers advance.
TEST_F(BattleUiTest, TheResultsScreenShowsTheOutcomeScrollsToThePlayersRowAndStoresTheLevel) {
  struct Case {
    const char* what;
    int playerHP;
    const char* header;
    const char* caption;
    int row;
    int global, current;
  };
  // A win moves the stored pair from 4 and 5 to 5 and 6, and a loss leaves it alone. On the last
  // level the current number goes from 15 to 2 while the global one still rises to 5.
  const Case cases[] = {
      {"a win", 5, "YOU WIN!", "Continue", 8, 5, 6},
      {"a loss", 0, "YOU LOSE!", "Try Again", 42, 4, 5},
      {"a win on the last level wraps", 5, "YOU WIN!", "Continue", 8, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.SetScene(std::make_unique<Scene>("level"));
    fixture.progress().DeleteAll();
    // The wrapping case has no field of its own: it is recognised by its expected current level of
    // 2 and starts from 15.
    StoreLevel(4, c.current == 2 ? 15 : 5);
    BuildLevel({.playerHP = c.playerHP, .rivalMaxHP = 1});
    // The side left at 0 decides the outcome: {5, 0} is a win and {0, 2} a loss.
    health->GetHPs() = {c.playerHP, c.playerHP > 0 ? 0 : 2};
    gc->SetGameState(GameController::GameState::Endgame);
    gc->NextGameState();
    EXPECT_EQ(Phase(), 5);
    EXPECT_EQ(header->text(), c.header);
    EXPECT_EQ(Global(), c.global);
    EXPECT_EQ(Current(), c.current);
    EXPECT_FLOAT_EQ(results->transform().localScale().x, 0.0f) << "grows from nothing";
    EXPECT_FALSE(continueButton->object().activeSelf());
    Frames(1);
    Frames(1);
    EXPECT_TRUE(continueButton->object().activeSelf()) << "shown as the scroll starts";
    EXPECT_EQ(caption->text(), c.caption);
    Seconds(1.0f);
    EXPECT_NEAR(results->transform().localScale().x, 1.0f, 1e-4f);
    // With the two single frames and the second before it, this makes 185 frames, about 3.08 s,
    // just past the 3 s scroll.
    Seconds(2.05f);
    EXPECT_EQ(RowAtTheTop(*rows), c.row);
    const Transform& row = rows->transform().GetChild(static_cast<std::size_t>(c.row));
    Seconds(0.75f);
    EXPECT_NEAR(row.localScale().x, 1.2f, 2e-2f);
    // The starting values lie outside the expected range on the wrong sides, so the first sample
    // replaces both. The 180 frames cover 3 s, in which the pulse must reach both 1.1 and 1.2.
    float low = 2, high = 0;
    for (int i = 0; i < 180; ++i) {
      Frames(1);
      low = std::min(low, row.localScale().x);
      high = std::max(high, row.localScale().x);
    }
    EXPECT_NEAR(low, 1.1f, 5e-3f);
    EXPECT_NEAR(high, 1.2f, 5e-3f);
    // Showing the board again must not count the win twice: the global number stays 5 and does not
    // become 6.
    board->ShowLeaderboard();
    Frames(2);
    EXPECT_EQ(Global(), c.global) << "recorded once";
  }
}

TEST_F(BattleUiTest, AListTooShortForThePlayersRowIsReportedAndScrollsToItsLastRow) {
  // A loss wants row 42, but 20 rows end at index 19, so the scroll has to settle there.
  BuildLevel({.playerHP = 0, .rows = 20});
  health->GetHPs() = {0, 3};
  LogCapture log(engine.log());
  gc->SetGameState(GameController::GameState::Endgame);
  gc->NextGameState();
  Seconds(3.2f);
  EXPECT_TRUE(log.ContainsSubstring("holds 20 rows, the player's is row 42"));
  EXPECT_EQ(RowAtTheTop(*rows), 19);
  EXPECT_TRUE(continueButton->object().activeSelf());
}

// However often the button is tapped while the next scene loads, it asks for one load.
TEST_F(BattleUiTest, TheResultsButtonLoadsOneLevelForAnyNumberOfPresses) {
  StoreLevel(3, 3);
  BuildLevel();
  int loads = 0;
  // The provider counts the requests and returns no recipe, so no other scene is built from them.
  engine.SetSceneProvider([&](int, std::string& error) -> std::optional<SceneRecipe> {
    ++loads;
    error = "no scenes in this test";
    return std::nullopt;
  });
  health->GetHPs() = {5, 0};
  gc->SetGameState(GameController::GameState::Endgame);
  gc->NextGameState();
  // The screen reaches full size within about a second, so the button's place is read after it has
  // stopped growing.
  Seconds(1.5f);
  const auto layout = UiRect::LayoutOf(continueButton->transform());
  ASSERT_TRUE(layout);
  const Vec2 at = layout->ToScreen(layout->center());
  Input& input = engine.System<eng::Input>();
  // Press and release each get a frame of their own, so the five taps reach the input as separate
  // clicks.
  for (int i = 0; i < 5; ++i) {
    input.SetPointer(true, at);
    Frames(1);
    input.SetPointer(false, at);
    Frames(1);
  }
  EXPECT_EQ(loads, 1);
}
