/*
 * Plays a whole level with the bot once per screen size and checks the HUD's screen rectangles as
 * it goes. Every 30th frame the visible panels are collected afresh and compared pair by pair;
 * during the run the labels in the tag area are also held against that area and those panels. The
 * counters at the end prove that the checks really ran in each phase.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "game/core/HudLayout.h"
#include "game/core/ProfileController.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {

using GS = GameController::GameState;

// An object without a layout leaves min and max as HudPanel starts them.
HudPanel BoundsOf(const Transform& t) {
  HudPanel p;
  p.object = &t.object();
  if (const auto l = UiRect::LayoutOf(t)) l->ScreenBounds(p.min, p.max);
  return p;
}

// Allows one pixel of slack on each side: a label 0.8 px over the edge still counts as inside, one
// 1.5 px over does not.
bool Inside(const HudPanel& p, const HudPanel& area) {
  constexpr float kRounding = 1.0f;
  return p.min.x >= area.min.x - kRounding && p.min.y >= area.min.y - kRounding && p.max.x <= area.max.x + kRounding &&
         p.max.y <= area.max.y + kRounding;
}

}  // namespace

// Level 2 played by the bot at each screen shape, from the start screen through the run and
// the battle, looked at twice a second: no HUD panel covers another, and every rival's tag
// and the home label stay whole inside the tags' area, off the panels the run keeps.
TEST(HudLayoutTest, AtEveryScreenShapeNoPanelCoversAnotherAndTagsKeepToTheirArea) {
  for (const auto& size : HudLayout::kScreens) {
    const std::string shape = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    SCOPED_TRACE(shape);
    testcommon::GameFixture fixture;
    fixture.StoreLevel(2, 2);
    Engine& engine = fixture.engine();
    // A fixed seed, set before the scene loads, keeps the bot's game from drawing a new random
    // sequence on each test run.
    engine.SeedRandom(3);
    engine.screen().width = size[0];
    engine.screen().height = size[1];
    Autoplay::Begin(engine);
    ASSERT_TRUE(engine.LoadScene(0));

    std::vector<HudPanel> panels;
    int looks = 0, tagLooks = 0, battleLooks = 0;
    // At most 9000 frames, 150 seconds of play; reaching the end phase stops the loop sooner.
    for (int frame = 0; frame < 9000; ++frame) {
      engine.Frame(1.0f / 60.0f);
      const GameController* gc = GameController::Instance(engine);
      const ProfileController* profiles = ProfileController::Instance(engine);
      if (!gc || !profiles || gc->CurrentGameState() == GS::Endgame) {
        if (gc && gc->CurrentGameState() == GS::Endgame) break;
        // The controllers may not exist yet while the game starts up, so such frames are skipped,
        // not failed.
        continue;
      }
      if (frame % 30 != 0) continue;
      ++looks;
      battleLooks += gc->CurrentGameState() == GS::FightingState;
      const Transform* tagArea = profiles->TagArea();
      ASSERT_NE(tagArea, nullptr);
      HudLayout::Collect(engine.scene(), {&tagArea->object(), profiles->BattleProfilePanel()}, panels);
      // j starts after i, so a pair is compared once and a panel never with itself.
      for (std::size_t i = 0; i < panels.size(); ++i)
        for (std::size_t j = i + 1; j < panels.size(); ++j)
          ASSERT_FALSE(HudLayout::Overlap(panels[i], panels[j]))
              << panels[i].object->name() << " and " << panels[j].object->name() << " at frame " << frame;
      if (!tagArea->object().activeInHierarchy() || gc->CurrentGameState() != GS::RunningState) continue;
      const HudPanel area = BoundsOf(*tagArea);
      for (const Transform* label : tagArea->children()) {
        const UiRect* rect = label->GetComponent<UiRect>();
        // A hidden label or one whose target is behind the camera has no place on screen to check.
        if (!label->object().activeInHierarchy() || !rect || rect->behindCamera()) continue;
        ++tagLooks;
        const HudPanel p = BoundsOf(*label);
        ASSERT_TRUE(Inside(p, area)) << label->object().name() << " at frame " << frame;
        for (const HudPanel& panel : panels)
          ASSERT_FALSE(HudLayout::Overlap(p, panel))
              << label->object().name() << " covers " << panel.object->name() << " at frame " << frame;
      }
    }
    EXPECT_GT(looks, 20);
    EXPECT_GT(tagLooks, 20) << "the rival's tag and the home label were seen during the run";
    EXPECT_GT(battleLooks, 3) << "the battle's HUD was seen";
  }
}
