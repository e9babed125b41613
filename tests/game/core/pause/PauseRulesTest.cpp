/*
 * Loads copies of the shipped assets, broken by small text edits, and compares the messages that
 * come back with the ones expected. Each case holds a name, the scene to load, the edits (file,
 * old text, new text) and its messages; an empty message list stands for a scene that must pass.
 * The parameterised test applies the edits before it loads, so a case describes the level by its
 * difference from the shipped one. A separate test then loads the unedited levels through the same
 * copy type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Registry.h"
#include "game/AllComponents.h"
#include "tests/common/BrokenCopy.h"

using namespace brokencopy;

namespace {

// Level 4 as shipped, its pause menu from templates/ui/pause.json, placed by templates/level.json
// with the id "pause", broken one way at a time.
const std::string kScene = "scenes/level04.json";
// Edits go to the templates instead of the scene, so a message names the scene first and then, in
// brackets, the template and path the value came from.
const std::string kLevel = "templates/level.json";
const std::string kPause = "templates/ui/pause.json";
// Start of a message about the whole component: "scenes/level04.json: /objects/0: PauseMenu (from
// templates/ui/pause.json: /components/1): ". The index 1 depends on the component order in the
// pause template, where the Canvas is at 0.
const std::string kMenu = kScene + ": /objects/0: PauseMenu (from " + kPause + ": /components/1): ";
// The same start for a message about one field, so the field's name follows the component's.
const std::string kMenuOverlay = kScene + ": /objects/0: PauseMenu._overlay (from " + kPause + ": /components/1): ";
// Two cases expect this. The HUD's sound button is an object of the pause template, so putting the
// whole menu to sleep takes it away just as switching off that button does.
const std::string kNoHudButton =
    kMenu + "no sound button on the HUD: the player mutes from play with a button on a canvas, shown from load";
// The leading comma belongs to the text: replacing it all with an empty string takes out the last
// child and leaves valid JSON. The line break and indent have to match the template for the text
// to be found.
const std::string kPlaceThePause = R"(,
    {"template": "templates/ui/pause.json", "id": "pause"})";
// Serves as an anchor in the level template: one case adds a flag to this canvas, another uses it
// to reach the list of children that follows and nests the pause menu there.
const std::string kHudCanvas = R"({"type": "Canvas", "_referenceResolution": [1080, 1920]})";
// One case swaps this for ["hudSoundWaves", null]; the null is the second entry, so the message
// names _shownWhenSoundOn[1].
const std::string kSoundOn = R"("_shownWhenSoundOn": [
        "hudSoundWaves",
        "menuSoundWaves"
      ])";
// Emptied in the same case. With no entry to point at, the message names the field without an
// index.
const std::string kSoundOff = R"("_shownWhenSoundOff": [
        "hudSoundMuted",
        "menuSoundMuted"
      ])";

// The shipped level under another name, outside build.json.
std::string ScratchLevel() { return BrokenCopy::ShippedText(kScene); }

using PauseCase = LoadCase;
// The base class supplies the registry that the test body passes to Load.
class PauseRulesTest : public LoadCaseTest {};

TEST_P(PauseRulesTest, RefusesTheBrokenLevelNamingFileAndPath) {
  BrokenCopy copy = BrokenCopy::OfShippedAssets();
  // A fatal failure inside Apply would return from Apply alone. This stops the test as well, so a
  // copy whose edits did not take is not loaded and judged as if it were broken.
  ASSERT_NO_FATAL_FAILURE(copy.Apply(GetParam().edits));
  ExpectMessages(copy.Load(registry, GetParam().scene), GetParam().errors);
}

// Cases differ from a passing level by as little as possible. Turning the action "Resume" into
// "Quit" keeps the button but leaves the overlay without a Resume, and the reverse edit does the
// same for Quit. Taking out the menu is an error for level04, at build index 4, but expects no
// message for a scratch scene outside the build list. The case names become test names, so they
// must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseRulesTest,
    ::testing::Values(
        PauseCase{"TheShippedLevel", kScene, {}, {}},
        PauseCase{
            "NoPauseMenuInALevel",
            kScene,
            {{kLevel, kPlaceThePause, ""}},
            {kScene + ": /objects: build index 4 is a level and holds no PauseMenu: Escape and Back would do nothing"}},
        PauseCase{"NoPauseMenuOutsideTheBuildList",
                  "scenes/scratch.json",
                  {{kLevel, kPlaceThePause, ""}, {"scenes/scratch.json", "", ScratchLevel()}},
                  {}},
        PauseCase{
            "ASecondPauseMenu",
            kScene,
            {{kLevel, kPlaceThePause, kPlaceThePause + R"(, {"template": "templates/ui/pause.json", "id": "pause2"})"}},
            {kMenu + "a second PauseMenu (the first is at /objects/0): Escape and Back open only one"}},
        PauseCase{"ThePauseCanvasStopsWhilePaused",
                  kScene,
                  {{kPause, R"("_worksWhilePaused": true)", R"("_worksWhilePaused": false)"}},
                  {kScene + ": /objects/0: Canvas._worksWhilePaused (from " + kPause +
                   ": /components/0): holds the PauseMenu of 'Pause' but does not work while paused"}},
        PauseCase{"ThePauseCanvasInsideTheHudCanvas",
                  kScene,
                  {{kLevel, kPlaceThePause, ""},
                   {kLevel, kHudCanvas + R"(],
      "children": [)",
                    kHudCanvas + R"(],
      "children": [{"template": "templates/ui/pause.json", "id": "pause"},)"}},
                  {kScene + ": /objects/0: Canvas._worksWhilePaused (from " + kLevel +
                   ": /children/12/components/0): holds the PauseMenu of 'Pause' but does not work while paused"}},
        PauseCase{"AHudCanvasWorksWhilePaused",
                  kScene,
                  {{kLevel, kHudCanvas,
                    R"({"type": "Canvas", "_referenceResolution": [1080, 1920], "_worksWhilePaused": true})"}},
                  {kScene + ": /objects/0: Canvas._worksWhilePaused (from " + kLevel +
                   ": /children/12/components/0): works while paused but holds no PauseMenu"}},
        PauseCase{"TheMenuAsleepAtLoad",
                  kScene,
                  {{kLevel, R"("id": "pause"})", R"("id": "pause", "active": false})"}},
                  {kMenu + "sits on 'Pause', which is not live from load: Escape and Back look for a live menu",
                   kNoHudButton}},
        PauseCase{"NoResumeButton",
                  kScene,
                  {{kPause, R"("action": "Resume")", R"("action": "Quit")"}},
                  {kMenuOverlay + "the overlay 'Overlay' shows no Resume button"}},
        PauseCase{"NoQuitButton",
                  kScene,
                  {{kPause, R"("action": "Quit")", R"("action": "Resume")"}},
                  {kMenuOverlay + "the overlay 'Overlay' shows no Quit button"}},
        PauseCase{"TheQuitButtonHidden",
                  kScene,
                  {{kPause, R"("id": "pauseQuit",)", R"("id": "pauseQuit", "active": false,)"}},
                  {kMenuOverlay + "the overlay 'Overlay' shows no Quit button"}},
        PauseCase{
            "NoSoundButtonInTheMenu",
            kScene,
            {{kLevel, R"("id": "pause"})",
              R"("id": "pause", "objects": {"pauseSound": {"components": [{"type": "Button", "_onClick": []}]}}})"}},
            {kMenuOverlay + "the overlay 'Overlay' shows no sound button"}},
        PauseCase{
            "NoSoundButtonOnTheHud",
            kScene,
            {{kLevel, R"("id": "pause"})", R"("id": "pause", "objects": {"hudSoundButton": {"active": false}}})"}},
            {kNoHudButton}},
        PauseCase{"TheOverlayOnAnotherCanvas",
                  kScene,
                  {{kLevel, R"("id": "pause"})",
                    R"("id": "pause", "components": [{"type": "PauseMenu", "_overlay": "battleHud"}]})"}},
                  {kScene + ": /objects/0: PauseMenu._overlay (from " + kLevel +
                   ": /children/13/components/0): the overlay 'BattleHud' is not below the menu's canvas 'Pause'"}},
        PauseCase{"SoundIconsMissing",
                  kScene,
                  {{kPause, kSoundOff, R"("_shownWhenSoundOff": [])"},
                   {kPause, kSoundOn, R"("_shownWhenSoundOn": ["hudSoundWaves", null])"}},
                  {kScene + ": /objects/0: PauseMenu._shownWhenSoundOn[1] (from " + kPause +
                       ": /components/1): an empty entry: name an object that shows when sound is on",
                   kScene + ": /objects/0: PauseMenu._shownWhenSoundOff (from " + kPause +
                       ": /components/1): lists nothing: the sound icons would not show the choice"}}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// The shipped data as --validate sees it: every level's pause menu passes, the built-scene
// rules included.
TEST(PauseRulesShippedTest, EveryShippedLevelPasses) {
  eng::ComponentRegistry registry;
  game::RegisterAllComponents(registry);
  // One unedited copy serves all the loads, since nothing here changes it.
  const BrokenCopy copy = BrokenCopy::OfShippedAssets();
  // The range is written out, so a level added after 15 is covered only once this bound is raised.
  for (int level = 1; level <= 15; ++level) {
    // Numbers below ten get a leading zero: 4 gives scenes/level04.json and 12 gives
    // scenes/level12.json.
    const std::string scene = "scenes/level" + std::string(level < 10 ? "0" : "") + std::to_string(level) + ".json";
    ExpectMessages(copy.Load(registry, scene), {});
  }
}

}  // namespace
