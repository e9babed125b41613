#include "BattleUiFixture.h"

using namespace battleui_test;
using game::BattleUIController;

TEST(RivalBonus, IsHalfAgainTheLevelWithTiesToTheEvenNumber) {
  const int bonus[] = {0, 2, 3, 4, 6, 8, 9, 10, 12, 14};
  for (int level = 0; level < 10; ++level)
    EXPECT_EQ(BattleUIController::RivalBonus(level), bonus[level]) << "level " << level;
  EXPECT_EQ(BattleUIController::RivalBonus(15), 22) << "22.5 goes down to the even 22";
  EXPECT_EQ(BattleUIController::RivalBonus(17), 26) << "25.5 goes up to the even 26";
}

// The bonus follows the level stored when the fight begins: on a fresh install the key is
// only written by the level manager's set-up, and a level won earlier may have changed it.
TEST_F(BattleUiTest, TheRivalGrowsWithTheLevelStoredWhenTheBattleBegins) {
  struct Case {
    int storedAtLoad;  // 0: a fresh install, nothing stored
    int storedAtBattle;
    int rivalMax;
  };
  for (const Case c : {Case{0, 3, 3 + 4}, Case{7, 5, 3 + 8}, Case{1, 1, 3 + 2}}) {
    SCOPED_TRACE(c.storedAtBattle);
    engine.SetScene(std::make_unique<Scene>("level"));
    fixture.progress().DeleteAll();
    if (c.storedAtLoad) StoreLevel(c.storedAtLoad, c.storedAtLoad);
    BuildLevel({.rivalMaxHP = 3});
    EXPECT_EQ(health->MaxHP()[1], 3) << "nothing read before the battle";
    StoreLevel(c.storedAtBattle, c.storedAtBattle);
    EnterBattle();
    Frames(1);
    EXPECT_EQ(health->MaxHP()[1], c.rivalMax);
    EXPECT_EQ(HP()[1], c.rivalMax);
    EXPECT_EQ(health->MaxHP()[0], 5) << "the player's side stays as set";
    Frames(60);
    EXPECT_EQ(health->MaxHP()[1], c.rivalMax) << "once only";
  }
}

TEST_F(BattleUiTest, AHitDrainsTheStruckSideLinearlyOverAQuarterSecond) {
  StoreLevel(2, 2);  // the rival: 3 + 3 = 6
  BuildLevel({.playerHP = 4, .playerMaxHP = 4});
  EnterBattle();
  Frames(1);
  bars[0]->SetFillAmount(1.0f);
  bars[1]->SetFillAmount(1.0f);
  health->OnDamage(0, 1);  // the player lands one
  EXPECT_EQ(HP()[1], 5);
  EXPECT_EQ(HP()[0], 4);
  Frames(7);  // 7/60 s of 0.25 s
  EXPECT_NEAR(bars[1]->fillAmount(), 1.0f - (7.0f / 15.0f) * (1.0f / 6.0f), 1e-3f);
  Frames(10);
  EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 5.0f / 6.0f);
  EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 1.0f);
  health->OnDamage(1, 1);
  Frames(20);
  EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 3.0f / 4.0f);
  EXPECT_FALSE(health->IsWin()) << "both still standing";
}

// A level may start the player hurt: the bar shows it from the fight's first frame and the
// hits count down from there, not from the maximum.
TEST_F(BattleUiTest, APlayerStartingHurtShowsItOnTheBarAndFallsAtZero) {
  BuildLevel({.playerHP = 2, .playerMaxHP = 8});
  EnterBattle();
  Frames(1);
  EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 2.0f / 8.0f);
  EXPECT_FLOAT_EQ(bars[1]->fillAmount(), 1.0f);
  health->OnDamage(1, 1);
  Frames(20);
  EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 1.0f / 8.0f);
  health->OnDamage(1, 1);
  EXPECT_EQ(HP()[0], 0);
  EXPECT_FALSE(health->IsWin());
}

TEST_F(BattleUiTest, InTheTutorialOnlyThePlayersHitsCount) {
  BuildLevel({.tutorial = true});
  EnterBattle();
  Frames(1);
  bars[0]->SetFillAmount(1.0f);
  const int rivalStart = HP()[1];
  for (int i = 0; i < 10; ++i) health->OnDamage(1, 1);
  Frames(30);
  EXPECT_EQ(HP()[0], 5);
  EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 1.0f);
  health->OnDamage(0, 1);
  EXPECT_EQ(HP()[1], rivalStart - 1);
}

// The knock-out steps the phase inside the hit that causes it, so the knock-out sequence is
// already playing when the beaten robot falls apart; hits after it change nothing.
TEST_F(BattleUiTest, TheHitThatEmptiesASideEndsTheBattleAtOnceAndLaterHitsAreIgnored) {
  struct Case {
    const char* what;
    int playerHP;
    int attacker;
    int hits;
    bool win;
  };
  const Case cases[] = {
      {"the player knocks the rival out", 5, 0, 5, true},  // rival 3 + 2 at level 1
      {"the rival knocks the player out", 2, 1, 2, false},
      {"a player starting at 0 falls at the first hit", 0, 1, 1, false},
      {"a player starting below 0 too", -2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.SetScene(std::make_unique<Scene>("level"));
    fixture.progress().DeleteAll();
    StoreLevel(1, 1);
    BuildLevel({.playerHP = c.playerHP});
    EnterBattle();
    Frames(1);
    for (int i = 0; i < c.hits - 1; ++i) health->OnDamage(c.attacker, 1);
    EXPECT_EQ(Phase(), 3) << "still fighting one hit before";
    health->OnDamage(c.attacker, 1);
    EXPECT_EQ(Phase(), 4) << "Endgame within the call";
    EXPECT_TRUE(health->IsAnyoneDead());
    EXPECT_FALSE(hpPanel->activeSelf());
    EXPECT_TRUE(koImage->object().activeSelf()) << "the banner is up before OnDamage returns";
    EXPECT_FALSE(joy->activeSelf());
    EXPECT_EQ(health->IsWin(), c.win);
    RobotController* loser = c.win ? rival : player;
    RobotController* winner = c.win ? player : rival;
    EXPECT_FALSE(loser->enabled()) << "the beaten robot died within the same call";
    EXPECT_TRUE(winner->enabled());
    const std::vector<int> after = HP();
    for (int side : {0, 1}) health->OnDamage(side, 1);
    EXPECT_EQ(HP(), after) << "nobody is hurt after the knock-out";
    EXPECT_EQ(Phase(), 4);
  }
}

// The sequence runs on real time: a game slowed down for a replay or a pause still reaches
// the results 4.25 s after the knock-out.
TEST_F(BattleUiTest, TheResultsOpenFourAndAQuarterSecondsAfterTheKnockOutInRealTime) {
  StoreLevel(1, 1);
  BuildLevel({.rivalMaxHP = 1});
  EnterBattle();
  Seconds(5.0f);  // the opening flights are over: the camera is the knock-out's alone
  engine.time().timeScale = 0.25f;
  for (int i = 0; i < 3; ++i) health->OnDamage(0, 1);
  ASSERT_EQ(Phase(), 4);
  EXPECT_FLOAT_EQ(koImage->color().w, 0.0f) << "the banner fades in from clear";
  Seconds(1.25f);
  EXPECT_NEAR(koImage->color().w, 1.0f, 1e-4f);
  EXPECT_NEAR(koImage->transform().localScale().x, 1.0f, 1e-4f);
  Seconds(1.0f);
  Frames(1);  // a tween made by another's completion starts on the next frame
  EXPECT_NEAR(koImage->color().w, 0.0f, 1e-4f) << "faded out again half a second after a half-second wait";
  Seconds(1.9f - kFrame);
  EXPECT_EQ(Phase(), 4) << "at 4.15 s";
  EXPECT_GT(camera->fieldOfView(), 20.0f);
  Seconds(0.2f);
  EXPECT_EQ(Phase(), 5) << "by 4.35 s";
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 20.0f);
  const Quat up = Euler(-90.0f, 0.0f, 0.0f);
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), up)), 1.0f, 1e-4f);
  Seconds(3.0f);
  EXPECT_EQ(Phase(), 5) << "the results once";
}

// The banner keeps its own colour (no tween to white under its white lettering), a lost
// fight's banner takes the losing colour, and the caption says which it was.
TEST_F(BattleUiTest, TheKnockOutBannerKeepsItsColourAndTellsAWinFromALoss) {
  const Color gold{0.95f, 0.79f, 0.3f, 1.0f}, red{0.84f, 0.27f, 0.27f, 1.0f};
  struct Case {
    const char* what;
    int attacker, hits;
    Color colour;
    const char* caption;
  };
  const Case cases[] = {{"won", 0, 5, gold, "VICTORY!"}, {"lost", 1, 5, red, "DEFEATED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.SetScene(std::make_unique<Scene>("level"));
    fixture.progress().DeleteAll();
    StoreLevel(1, 1);
    BuildLevel({});
    koImage->SetColor(gold);
    Text& caption = Rect("Caption", koImage->object(), {800, 100}).AddComponent<Text>();
    SetField(*health, "_koCaption", Ref<Text>(caption));
    SetField(*health, "_koWinText", std::string("VICTORY!"));
    SetField(*health, "_koLoseText", std::string("DEFEATED"));
    SetField(*health, "_koLoseColor", red);
    EnterBattle();
    Frames(1);
    for (int i = 0; i < c.hits; ++i) health->OnDamage(c.attacker, 1);
    ASSERT_EQ(Phase(), 4);
    EXPECT_EQ(caption.text(), c.caption);
    for (float t : {0.6f, 0.65f}) {
      Seconds(t);
      const Color now = koImage->color();
      EXPECT_NEAR(now.x, c.colour.x, 1e-4f);
      EXPECT_NEAR(now.y, c.colour.y, 1e-4f);
      EXPECT_NEAR(now.z, c.colour.z, 1e-4f);
    }
    EXPECT_NEAR(koImage->color().w, 1.0f, 1e-3f) << "fully in once landed";
    Frames(3);
    EXPECT_GT(glm::length(camera->ShakeOffset()), 0.0f) << "the landing jolts the picture";
  }
}

// The health panel names the opponent as its profile panel announced it, not "RIVAL".
TEST_F(BattleUiTest, TheHealthPanelNamesTheRivalTheProfilePanelAnnounced) {
  StoreLevel(1, 1);
  BuildLevel({});
  Text& rivalName = Rect("RivalName", *hpPanel, {300, 80}).AddComponent<Text>();
  rivalName.SetText("RIVAL");
  Image& rivalPortrait = Rect("RivalPortrait", *hpPanel, {80, 80}).AddComponent<Image>();
  SetField(*health, "_rivalName", Ref<Text>(rivalName));
  SetField(*health, "_rivalPortrait", Ref<Image>(rivalPortrait));
  EnterBattle();
  Seconds(2.0f);
  EXPECT_EQ(rivalName.text(), "RIVAL") << "the player's own flight first";
  Seconds(1.0f);  // the rival's flight has begun
  EXPECT_FALSE(profileName->text().empty());
  EXPECT_EQ(rivalName.text(), profileName->text());
  EXPECT_EQ(rivalPortrait.picture().path, profilePortrait->picture().path);
}
