#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/GameController.h"
#include "game/core/PauseMenu.h"
#include "game/core/SoundChoice.h"
#include "tests/common/GameFixture.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Everything of the level a paused game must keep: where each object is, each behaviour's
// routines, the phase and the clocks.
struct Still {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<std::size_t> routines;
  int phase = -1;
  Time time;
};

void CaptureTree(const Transform& t, Still& s) {
  if (t.object().GetComponent<PauseMenu>()) return;  // the paused screen's own pop-in moves
  s.positions.push_back(t.position());
  s.rotations.push_back(t.rotation());
  for (const Transform* child : t.children()) CaptureTree(*child, s);
}

Still Capture(Engine& engine) {
  Still s;
  for (Scene* scene : engine.loadedScenes())
    for (SceneObject* root : scene->roots()) CaptureTree(root->transform(), s);
  for (Behaviour* b : FindAll<Behaviour>(engine, true)) s.routines.push_back(b->RunningRoutineCount());
  if (const GameController* gc = GameController::Instance(engine)) s.phase = static_cast<int>(gc->CurrentGameState());
  s.time = engine.time();
  return s;
}

void ExpectSame(const Still& a, const Still& b) {
  ASSERT_GT(a.positions.size(), 100u) << "a level has hundreds of objects";
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(a.positions[i], b.positions[i]) << "object " << i << " moved";
    EXPECT_EQ(a.rotations[i], b.rotations[i]) << "object " << i << " turned";
  }
  EXPECT_EQ(a.routines, b.routines);
  EXPECT_EQ(a.phase, b.phase);
  EXPECT_EQ(a.time.frameCount, b.time.frameCount);
  EXPECT_EQ(a.time.physicsStepCount, b.time.physicsStepCount);
  EXPECT_EQ(a.time.time, b.time.time);
  EXPECT_EQ(a.time.unscaledTime, b.time.unscaledTime);
  EXPECT_EQ(a.time.fixedTime, b.time.fixedTime);
}

void PressKey(eng::Engine& engine, Key k) {
  engine.System<eng::Input>().Inject(InputEvent::KeyDown(k));
  engine.System<eng::Input>().Inject(InputEvent::KeyUp(k));
}

void TapOn(eng::Engine& engine, const std::string& objectName) {
  Button* target = nullptr;
  for (Button* b : FindAll<Button>(engine))
    if (b->object().name() == objectName) target = b;
  ASSERT_NE(target, nullptr) << objectName;
  const auto layout = UiRect::LayoutOf(target->transform());
  ASSERT_TRUE(layout);
  Vec2 mn, mx;
  layout->ScreenBounds(mn, mx);
  const Vec2 middle = (mn + mx) * 0.5f;
  engine.System<eng::Input>().Inject(InputEvent::PointerDown(middle));
  engine.System<eng::Input>().Inject(InputEvent::PointerUp(middle));
}

// Level 2 of the shipped game, played by the bot, in a data folder of its own.
class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.StoreLevel(2, 2);
    engine->SeedRandom(5);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  testcommon::GameFixture fixture;
  Engine* engine = &fixture.engine();
};
}  // namespace

TEST_F(PauseTest, MidRunNothingMovesForThreeHundredFramesAndPlayGoesOnAfterResume) {
  Autoplay::Begin(*engine);
  ASSERT_TRUE(engine->LoadScene(2));
  // Well into the run: runners, cars and parts under way.
  auto phase = [this] {
    return GameController::PhaseName(static_cast<int>(GameController::Instance(*engine)->CurrentGameState()));
  };
  for (int i = 0; i < 2000 && phase() != "RunningState"; ++i) Frames(1);
  Frames(120);
  ASSERT_EQ(GameController::PhaseName(static_cast<int>(GameController::Instance((*engine))->CurrentGameState())),
            "RunningState");

  PressKey(*engine, Key::Escape);
  Frames(1);  // the frame that reads the key still runs in full
  ASSERT_TRUE(engine->paused());
  PauseMenu* menu = PauseMenu::InScene(*engine);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isOpen());
  const Still before = Capture(*engine);
  Frames(300);
  ExpectSame(before, Capture(*engine));

  PressKey(*engine, Key::Back);  // the phone's Back closes it as Escape does
  Frames(61);                    // the frame that reads the key is still a paused one
  EXPECT_FALSE(engine->paused());
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(engine->time().frameCount, before.time.frameCount + 60);
  const Still after = Capture(*engine);
  int moved = 0;
  for (std::size_t i = 0; i < after.positions.size() && i < before.positions.size(); ++i)
    moved += after.positions[i] != before.positions[i];
  EXPECT_GT(moved, 0) << "the run did not go on (" << after.positions.size() << " objects, " << before.positions.size()
                      << " before)";
}

TEST_F(PauseTest, PausedOnlyTheMenuTakesTapsItsSoundSwitchIsStoredAndResumeReturns) {
  ASSERT_TRUE(engine->LoadScene(2));
  Frames(5);
  PressKey(*engine, Key::Escape);
  Frames(20);  // past the panel's pop-in
  ASSERT_TRUE(engine->paused());
  const Still before = Capture(*engine);

  TapOn(*engine, "SoundButton");  // both sound buttons are on the menu's canvas: either one toggles
  Frames(1);
  EXPECT_FALSE(SoundOn(*engine));
  EXPECT_EQ(AppliedSoundChoice(*engine), false);
  EXPECT_EQ(SettingsStore(fixture.log(), fixture.dataDir()).GetBool(kSoundSetting, true), false) << "not stored";

  TapOn(*engine, "ResumeButton");
  Frames(2);  // the frame that takes the tap is still a paused one
  EXPECT_FALSE(engine->paused());
  EXPECT_EQ(engine->time().frameCount, before.time.frameCount + 1);
}

TEST_F(PauseTest, TheBootSceneHasNothingToPause) {
  ASSERT_TRUE(engine->LoadScene(0));
  Frames(2);
  PressKey(*engine, Key::Escape);
  Frames(2);
  EXPECT_FALSE(engine->paused());
  EXPECT_EQ(PauseMenu::InScene(*engine), nullptr);
}

TEST_F(PauseTest, ALostFocusOpensThePauseMenuAtTheFirstFrameBack) {
  ASSERT_TRUE(engine->LoadScene(2));
  Frames(5);
  ASSERT_FALSE(engine->paused());
  // Through the input, as the window reports it, so a recording that lost focus replays alike.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  (*engine).System<eng::Input>().HandleSdlEvent(lost);
  Frames(1);
  EXPECT_TRUE(engine->paused());
  ASSERT_NE(PauseMenu::InScene(*engine), nullptr);
  EXPECT_TRUE(PauseMenu::InScene(*engine)->isOpen());
}

// On the results the list fills the screen where the HUD's sound button sits: the button
// moves to the bottom left, clear of the list's rows and of the list's own button.
TEST_F(PauseTest, OnTheResultsTheSoundButtonCoversNeitherTheListNorItsButton) {
  Autoplay& bot = Autoplay::Begin(*engine);
  ASSERT_TRUE(engine->LoadScene(2));
  auto phase = [this] {
    return GameController::PhaseName(static_cast<int>(GameController::Instance(*engine)->CurrentGameState()));
  };
  for (int i = 0; i < 20000 && phase() != "Results"; ++i) Frames(1);
  ASSERT_EQ(phase(), "Results");
  bot.SetEnabled(false);  // it would press on to the next level
  Frames(60 * 6);         // grown in, scrolled to the player's row, the list's button shown
  const Transform* next = nullptr;
  for (Button* b : FindAll<Button>((*engine)))
    if (b->object().name() == "ContinueButton") next = &b->transform();
  ASSERT_NE(next, nullptr) << "the list's button never showed";
  using Box = std::pair<Vec2, Vec2>;
  auto bounds = [](const Transform& t) {
    const auto layout = UiRect::LayoutOf(t);
    EXPECT_TRUE(layout) << t.object().name();
    Box b;
    if (layout) layout->ScreenBounds(b.first, b.second);
    return b;
  };
  auto overlap = [](const Box& a, const Box& b) {
    return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
  };
  const Transform* sound = nullptr;
  for (Button* b : FindAll<Button>((*engine)))
    if (b->object().name() == "SoundButton" && b->transform().parent() &&
        b->transform().parent()->object().name() == "Pause")
      sound = &b->transform();
  ASSERT_NE(sound, nullptr);
  const std::vector<ScrollContainer*> lists = FindAll<ScrollContainer>((*engine));
  ASSERT_EQ(lists.size(), 1u);
  const Transform& rows = lists[0]->transform();
  ASSERT_NE(rows.parent(), nullptr);
  // The rows' width within the viewport's height: where the list shows.
  const Box viewport = bounds(*rows.parent());
  const Box width = bounds(rows);
  const Box list{{width.first.x, viewport.first.y}, {width.second.x, viewport.second.y}};
  const Box s = bounds(*sound);
  EXPECT_FALSE(overlap(s, list)) << "the sound button covers the list";
  EXPECT_FALSE(overlap(s, bounds(*next))) << "the sound button covers the list's button";
  EXPECT_GE(s.first.x, 0.0f);
  EXPECT_GE(s.first.y, 0.0f);
}
